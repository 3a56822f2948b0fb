# The first level's lesson, played by a new player: after Tap to Start the hand
# points at the level's only scissor and the caption blinks until the scissor is
# tapped, and they are gone from then on; the win takes the player to level 2,
# which starts without them.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
first_start
play "wait 0.5" "tap StartButton" "wait 1" "tap Scissor_Red" "wait 3" "tap NextButton" \
  "wait 1" "tap StartButton" "wait 2" "quit" \
  || { status=$?; cat "$out" >&2; fail "exit status $status"; }
expect_order "$out" "# caption LEVEL 1" "# tutorial points at Scissor_Red" "# state GameInProgress" \
  "# done tap StartButton" "# done wait 1" "# tutorial gone" "# done tap Scissor_Red" \
  "# state Win" "# caption LEVEL 2" "# state GameInProgress" "# done quit"
[ "$(grep -c '^# tutorial points at ' "$out")" -eq 1 ] || { cat "$out" >&2; fail "the lesson showed again"; }
[ "$(grep -c '^# tutorial gone' "$out")" -eq 1 ] || { cat "$out" >&2; fail "the lesson went away more than once"; }
echo "tutorial: ok"
