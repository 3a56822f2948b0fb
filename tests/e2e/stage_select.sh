# The stage-select panel of the start screen, pressed where a player presses it on a
# 540 x 960 screen (the select buttons of Meadow, Dunes and Frost sit at x 105, 270 and
# 435, y 362). A new player (level 1) finds Dunes locked: a press on its cell does
# nothing, and once the panel is closed a press there is the start screen's again. A
# player on level 4 sees Dunes unlock the first time the panel shows (its lock stays
# on for the celebration, so a press there does nothing yet), and never again; its
# select opens the runner on Dune Dash.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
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

# Later showings do not play it again: the first press opens Dunes at once.
play "wait 0.5" "tap StagesBtn" "wait 0.5" "$DUNES_SELECT" "wait 1" "quit" \
  || { status=$?; cat "$out" >&2; fail "level 4 again: exit status $status"; }
expect_order "$out" "# done tap StagesBtn" "# stage Dunes" "# open scenes/Runner.json" \
  "# caption StageText Dune Dash"
echo "stage select: ok"
