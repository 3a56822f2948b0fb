# Every button of the main scene that a player can reach, tapped at its place: the start
# button plays, play shows the level, the restart button starts the level over from its
# start screen (reported as failed), and the win screen's button opens the next level.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
first_start
"$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$SRC/tests/e2e/data/screen_buttons.play" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "exit status $status"; }
expect_order "$out" "# caption LEVEL 1" "# state Loadout" "# done wait 0.5" \
  "# caption LEVEL 1" "# state GameInProgress" "# done tap StartButton" \
  "# event level_failed 1" "# state Loadout" "# scene loaded Main.json" "# done tap RestartButton" \
  "# state GameInProgress" "# done tap StartButton" "# state Win" \
  "# event level_completed 1" "# caption LEVEL 2" "# state Loadout" "# done tap NextButton"
echo "screen buttons: ok"
