# The phone's back button (Escape) as a player meets it, and the runner's way home.
# On the start screen each panel (settings, stages, wardrobe, contact form, calendar)
# closes at a press and the game goes on; a press with nothing open quits, saving. While
# a text field has the keyboard the press only lets the keyboard go, and a second one
# closes the form. In a level the press goes back to the start screen; in the runner, its
# start screen's and its fall screen's HOME buttons and the back button lead home, a press
# during a run goes back to the runner's start screen, and none of it quits.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
first_start

# expect_quit WHAT: the game quit at the back button on the start screen, going no further.
expect_quit() {
  expect_line "$out" "# back: quit from the start screen"
  if grep -q "^# done tap StartButton$" "$out"; then cat "$out" >&2; fail "$1: the game went on after the quit"; fi
}
# Each panel: opened by its button, closed by the back button, the start screen still there
# (its start button starts the level), and a last press quits.
panels=(
  "settings|tap SettingsBtn|SettingsPanel/Shade|Shade"
  "stages|tap StagesBtn|CloseStages|CloseStages"
  "wardrobe|tap WardrobeBtn|CloseShop|CloseShop"
  "contact form|tap ContactBtn|ContactClose|ContactClose"
)
for row in "${panels[@]}"; do
  IFS='|' read -r what opens _ closer <<<"$row"
  play "wait 0.5" "$opens" "wait 0.5" "key escape" "wait 0.5" "key escape" "wait 0.5" "tap StartButton" "quit" \
    || { cat "$out" >&2; fail "$what: exit status $?"; }
  expect_order "$out" "# done $opens" "# back: $closer" "# done key escape" "# back: quit from the start screen"
  expect_quit "$what"
done

# The calendar, over the very first start screen (a data folder of its own).
mkdir -p "$DATA/first"
printf '%s\n' "wait 0.6" "key escape" "wait 0.5" "tap StartButton" "quit" >"$DATA/first/script.play"
"$BOBBIN" --headless --seed 1 --data-dir "$DATA/first" --script "$DATA/first/script.play" >"$out" 2>&1 \
  || { cat "$out" >&2; fail "calendar: exit status $?"; }
expect_order "$out" "# daily day 1 new, calendar shown" "# back: CloseDaily" "# done key escape" \
  "# state GameInProgress" "# done tap StartButton"

# The keyboard first: the form keeps its field's text and stays open; typing then has no
# field to go to (the script stops there), and the next press closes the form.
play "wait 0.5" "tap ContactBtn" "tap MessageField" 'type "Lost my keys"' "key escape" 'type "again"' "quit" \
  && fail "a field still had the keyboard after the back button"
expect_order "$out" '# done type "Lost my keys"' "# back: the text field lets the keyboard go" "# done key escape" \
  "$DATA/script.play:6: type: no text field has the focus; tap one first"
if grep -q "^# back: \(ContactClose\|quit\)" "$out"; then cat "$out" >&2; fail "the back button left the form while typing"; fi
play "wait 0.5" "tap ContactBtn" "tap MessageField" 'type "Lost my keys"' "key escape" "key escape" "key escape" "quit" \
  || { cat "$out" >&2; fail "typing: exit status $?"; }
expect_order "$out" "# back: the text field lets the keyboard go" "# back: ContactClose" "# back: quit from the start screen"

# A level in play: back to its start screen, then out.
play "wait 0.5" "tap StartButton" "wait 0.5" "key escape" "wait 0.5" "key escape" "quit" \
  || { cat "$out" >&2; fail "level: exit status $?"; }
expect_order "$out" "# state GameInProgress" "# back: to the start screen" "# state Loadout" "# scene loaded Main.json" \
  "# done key escape" "# back: quit from the start screen"

# The runner: HOME on its start screen, tapped at its place on the screen.
play "wait 0.5" "tap RunBtn" "wait 1" "tap HomeButton" "wait 1" "quit" || { cat "$out" >&2; fail "runner home: exit status $?"; }
expect_order "$out" "# scene loaded Runner.json" "# open scenes/Main.json" "# scene loaded Main.json" "# done tap HomeButton"
# The back button in a run, on the runner's start screen, and home.
play "wait 0.5" "tap RunBtn" "wait 1" "tap StartButton" "wait 3" "key escape" "wait 1" "key escape" "wait 1" "quit" \
  || { cat "$out" >&2; fail "runner back: exit status $?"; }
expect_order "$out" "# scene loaded Runner.json" "# done tap StartButton" "# back: to the start screen" \
  "# scene loaded Runner.json" "# done key escape" "# back: HomeButton" "# scene loaded Main.json"
# The fall screen: HOME there too.
play "wait 0.5" "tap RunBtn" "wait 1" "tap StartButton" "wait 1.5" "wait 1.2" "drag 270 300 200 300 0.3" "wait 8" \
  "tap HomeButton" "wait 1" "quit" || { cat "$out" >&2; fail "runner fall: exit status $?"; }
expect_order "$out" "# event game Fell" "# state GameOver" "# open scenes/Main.json" "# scene loaded Main.json" \
  "# done tap HomeButton"
echo "back key: ok"
