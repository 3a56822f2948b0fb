# The puzzle scene played headless: a scissor tapped out of order turns back,
# then the right order cuts every rope and the game switches to the win screen.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
"$BOBBIN" --headless --seed 7 --data-dir "$DATA" --scene "$SRC/tests/e2e/puzzle_scene.json" \
  --script "$SRC/tests/e2e/data/puzzle_wrong_then_right.play" >"$out" 2>&1 || fail "exit status $?"
expect_order "$out" "# done tap Scissor_Blue" "Hit! Turn Back" "Scissor hit Wrong Rope" "# done tap Scissor_Red" \
  "# done tap Scissor_Green" "Win" "# state Win"
[ "$(grep -c '^Win$' "$out")" -eq 1 ] || fail "Win logged more than once"
[ "$(grep -c '^Hit! Turn Back$' "$out")" -eq 1 ] || fail "only the first tap may turn back"
echo "puzzle: ok"
