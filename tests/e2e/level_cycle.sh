# A new player on a fresh data folder: LEVEL 1, tap to start, solve, the win
# screen, on to level 2; quit, start again, and the save still says level 2.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
first_start
"$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$SRC/tests/e2e/data/level_cycle.play" >"$out" 2>&1 \
  || fail "exit status $?"
expect_order "$out" "# caption LEVEL 1" "# state Loadout" "# event level_started 1" "# state GameInProgress" \
  "Win" "# caption LEVEL 1\\nCOMPLETED!" "# state Win" "# event level_completed 1" "# caption LEVEL 2" \
  "# state Loadout" "# event level_started 2" "# level Level1"
[ -f "$DATA/GD/RV.dat" ] || fail "no save file"
"$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | grep -qx "Level 2" || fail "RV.dat does not hold level 2"

printf 'wait 0.5\nquit\n' >"$DATA/again.play"
"$BOBBIN" --headless --data-dir "$DATA" --script "$DATA/again.play" >"$out" 2>&1 || fail "second run: exit status $?"
expect_line "$out" "# caption LEVEL 2"
expect_line "$out" "# event level_started 2"
grep -q '"event":"level_completed","level":1' "$DATA/analytics.jsonl" || fail "analytics.jsonl lacks the completed level"
echo "level cycle: ok"
