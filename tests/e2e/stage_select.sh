# The stage-select panel of the start screen, pressed where a player presses it on a
# 540 x 960 screen (the select buttons of Meadow, Dunes and Frost sit at x 105, 270 and
# 435, y 362). A new player (level 1) finds Dunes locked: a press on its cell does
# nothing, and once the panel is closed a press there is the start screen's again. A
# player on level 4 sees Dunes unlock the first time the panel shows (its lock stays
# on for the celebration, so a press there does nothing yet), and never again; its
# select opens the runner on Dune Dash, and the choice is kept for the next start;
# level 8 opens Frost.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
first_start
DUNES_SELECT="tapxy 270 362"

# After the press on the locked cell nothing follows: no stage chosen, no scene opened.
play "wait 0.5" "tap StagesBtn" "wait 0.5" "$DUNES_SELECT" "wait 1" "tap CloseStages" "wait 0.5" \
  "tapxy 105 362" "wait 0.5" "quit" \
  || { status=$?; cat "$out" >&2; fail "new player: exit status $status"; }
if grep -Fq "# stage " "$out" || [ "$(grep -c "^# scene loaded" "$out")" -ne 1 ]; then
  cat "$out" >&2
  fail "the locked cell answered a press"
fi
# Closed, the panel leaves the start screen to the press: the level starts.
expect_order "$out" "# done $DUNES_SELECT" "# done tap CloseStages" "# state GameInProgress" "# done tapxy 105 362"

# Level 4: the bot wins the first three levels on the same data folder.
"$BOBBIN" --headless --seed 1 --autoplay 3 --data-dir "$DATA" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not reach level 4"; }

# The first showing: the unlock plays, the lock on; once it has played, Dunes opens.
play "wait 0.5" "tap StagesBtn" "wait 0.5" "$DUNES_SELECT" "wait 4" "$DUNES_SELECT" "wait 1" "quit" \
  || { status=$?; cat "$out" >&2; fail "level 4: exit status $status"; }
expect_order "$out" "# done wait 4" "# stage Dunes" "# open scenes/Runner.json" "# caption StageText Dune Dash"
[ "$(grep -c "^# stage Dunes" "$out")" -eq 1 ] || { cat "$out" >&2; fail "the press during the unlock chose Dunes"; }

# The choice is kept: a new start of the game opens Dune Dash, and the bot runs it to
# the finish (its road is the meadow's mirrored).
timeout 120 "$BOBBIN" --headless --seed 2 --autoplay-run --data-dir "$DATA" >"$DATA/run.txt" 2>&1 \
  || { cat "$DATA/run.txt" >&2; fail "the bot did not finish Dune Dash"; }
expect_order "$DATA/run.txt" "# caption StageText Dune Dash" "# event game Finish" "# state Win"

# Later showings do not play the unlock again, and mark Dunes as the stage chosen: its
# place holds the selected mark, which answers no press; Meadow's select chooses Meadow.
play "wait 0.5" "tap StagesBtn" "wait 0.5" "$DUNES_SELECT" "wait 1" "tapxy 105 362" "wait 1" "quit" \
  || { status=$?; cat "$out" >&2; fail "level 4 again: exit status $status"; }
if grep -q "^# stage Dunes" "$out"; then cat "$out" >&2; fail "the chosen stage's mark answered a press"; fi
expect_order "$out" "# done tap StagesBtn" "# done $DUNES_SELECT" "# stage Meadow" "# open scenes/Runner.json" \
  "# caption StageText Meadow Mile"

# Level 8: Frost opens; chosen, it is the bot's next run.
"$BOBBIN" --headless --seed 1 --autoplay 4 --data-dir "$DATA" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not reach level 8"; }
play "wait 0.5" "tap StagesBtn" "wait 4.5" "tapxy 435 362" "wait 1" "quit" \
  || { status=$?; cat "$out" >&2; fail "level 8: exit status $status"; }
expect_order "$out" "# stage Frost" "# open scenes/Runner.json" "# caption StageText Frost Run"
timeout 120 "$BOBBIN" --headless --seed 2 --autoplay-run --data-dir "$DATA" >"$DATA/run.txt" 2>&1 \
  || { cat "$DATA/run.txt" >&2; fail "the bot did not finish Frost Run"; }
expect_order "$DATA/run.txt" "# caption StageText Frost Run" "# event game Finish" "# state Win"
echo "stage select: ok"
