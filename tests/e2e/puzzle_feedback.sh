# The puzzle answers every tap, played headless on the real main scene at the third
# level (Level2), its scissors tapped at their places: the blue one first turns back
# from the red rope (a bump, a heavy impact, a red flash), then red, blue and green cut
# their ropes (a tick and a light impact for each tap, a snip and a medium impact for
# each cut) and the level is won as before. With the settings panel's sound and
# haptics switches flipped off the same taps trace no sound and no impact; the
# switches latch with their own sound as they flip (turning sound off is not heard).
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

# The bot wins the first two levels: the save stands on level 3.
"$BOBBIN" --headless --seed 1 --autoplay 2 --data-dir "$DATA" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not reach level 3"; }
taps=("tap Scissor_Blue" "wait 2" "tap Scissor_Red" "wait 1.4" "tap Scissor_Blue" "wait 1.4" "tap Scissor_Green"
  "wait 3" "quit")

# count LINE: how many lines of the output are exactly LINE.
count() { grep -cFx -- "$1" "$out" || true; }

play "wait 0.5" "tap StartButton" "wait 0.6" "${taps[@]}" || { status=$?; cat "$out" >&2; fail "exit status $status"; }
expect_order "$out" "# caption LEVEL 3" "# sound Tap" "# haptic light" "# done tap Scissor_Blue" "Hit! Turn Back" \
  "# sound WrongHit" "# haptic heavy" "# flash Scissor_Blue" "# done wait 2" \
  "# sound Tap" "# haptic light" "# done tap Scissor_Red" "# sound Cut" "# haptic medium" \
  "# sound Tap" "# haptic light" "# done tap Scissor_Blue" "# sound Cut" "# haptic medium" \
  "# sound Tap" "# haptic light" "# done tap Scissor_Green" "# sound Cut" "# haptic medium" \
  "Win" "# sound Win" "# state Win"
[ "$(count "# sound Tap")" -eq 4 ] || { cat "$out" >&2; fail "not one tick for each of the four taps"; }
[ "$(count "# sound Cut")" -eq 3 ] || { cat "$out" >&2; fail "not one snip for each of the three cuts"; }
[ "$(count "# sound WrongHit")" -eq 1 ] && [ "$(count "# haptic heavy")" -eq 1 ] && [ "$(count "# flash Scissor_Blue")" -eq 1 ] \
  || { cat "$out" >&2; fail "not one bump, heavy impact and flash for the one turn back"; }

# Sound and haptics off in the settings panel, then the same level and taps.
play "wait 0.5" "tap SettingsBtn" "wait 0.3" "tap HapticsSwitch" "wait 0.3" "tap SoundSwitch" "wait 0.3" \
  "tap SettingsBtn" "wait 0.3" "tap StartButton" "wait 0.6" "${taps[@]}" \
  || { status=$?; cat "$out" >&2; fail "switched off: exit status $status"; }
expect_order "$out" "# done tap SettingsBtn" "# sound Switch" "# done tap HapticsSwitch" "# switch HapticsSwitch off" \
  "# done tap SoundSwitch" "# switch SoundSwitch off" "# done tap Scissor_Blue" "Hit! Turn Back" "# flash Scissor_Blue" \
  "# done tap Scissor_Green" "Win" "# state Win"
[ "$(count "# sound Switch")" -eq 1 ] || { cat "$out" >&2; fail "the switches did not latch once (haptics off, heard; sound off, not)"; }
for quiet in "# sound Tap" "# sound Cut" "# sound WrongHit" "# sound Win" "# haptic light" "# haptic medium" "# haptic heavy"; do
  [ "$(count "$quiet")" -eq 0 ] || { cat "$out" >&2; fail "\"$quiet\" with the switches off"; }
done
echo "puzzle feedback: ok"
