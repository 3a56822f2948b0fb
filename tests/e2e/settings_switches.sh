# The settings switches as a player reaches them in the real main scene: the gear
# opens the settings panel and a tap flips each switch; the handle slides to off, the
# setting is stored, and both hold after a reload and after the program starts again
# on the same data folder. The gear, or a tap beside the panel, closes it again.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"     # what play writes
script="$DATA/script.play"

# expect_stored KEY VALUE: prefs.json in the data folder holds VALUE for KEY.
expect_stored() {
  local got
  got=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["ints"].get(sys.argv[2], "none"))' \
    "$DATA/prefs.json" "$1")
  [ "$got" = "$2" ] || { cat "$out" >&2; fail "prefs.json holds $got for $1, not $2"; }
}

# expect_refused LINE NAME: the script stopped at LINE because no active object is named NAME.
expect_refused() {
  expect_line "$out" "$script:$1: no active object named \"$2\""
}

switches=(SoundSwitch HapticsSwitch NotificationsSwitch)
keys=(SoundPreference HapticsPreference NotificationsPreference)

# A new start screen: the panel is closed, so its switches are out of reach.
play "wait 0.5" "tap SoundSwitch" "quit" && fail "a switch of the closed panel was tapped"
expect_refused 2 SoundSwitch

# The gear, then each switch: it slides to off and its setting is stored as 0. A reload
# shows them off again, and the taps never started the game.
play "wait 0.5" "tap SettingsBtn" \
  "tap SoundSwitch" "wait 0.3" "tap HapticsSwitch" "wait 0.3" "tap NotificationsSwitch" "wait 0.3" \
  "reload" "wait 0.5" "quit" || { status=$?; cat "$out" >&2; fail "switching off: exit status $status"; }
for name in "${switches[@]}"; do
  expect_order "$out" "# done tap SettingsBtn" "# done tap $name" "# switch $name off" "# done wait 0.3"
done
expect_order "$out" "# done tap NotificationsSwitch" "# switch SoundSwitch off" "# switch HapticsSwitch off" \
  "# switch NotificationsSwitch off" "# state Loadout" "# scene loaded Main.json" "# done reload"
for key in "${keys[@]}"; do expect_stored "$key" 0; done
if grep -q "^# state GameInProgress" "$out"; then cat "$out" >&2; fail "a tap in the panel started the game"; fi

# The program started again on the same data folder: every switch still off.
play "wait 0.5" "quit" || { status=$?; cat "$out" >&2; fail "restart: exit status $status"; }
for name in "${switches[@]}"; do
  expect_line "$out" "# switch $name off"
  if grep -qx "# switch $name on" "$out"; then fail "$name shows on after a restart"; fi
done

# Back on, one by one; then the gear closes the panel, and so does a tap beside it.
play "wait 0.5" "tap SettingsBtn" \
  "tap SoundSwitch" "wait 0.3" "tap HapticsSwitch" "wait 0.3" "tap NotificationsSwitch" "wait 0.3" \
  "tap SettingsBtn" "tap SoundSwitch" "quit" && fail "a switch was tapped after the gear closed the panel"
expect_refused 10 SoundSwitch
for name in "${switches[@]}"; do expect_order "$out" "# done tap $name" "# switch $name on"; done
for key in "${keys[@]}"; do expect_stored "$key" 1; done
play "wait 0.5" "tap SettingsBtn" "tapxy 20 480" "tap SoundSwitch" "quit" && fail "the panel stayed open"
expect_refused 4 SoundSwitch
if grep -q "^# state GameInProgress" "$out"; then cat "$out" >&2; fail "the tap beside the panel started the game"; fi
echo "settings switches: ok"
