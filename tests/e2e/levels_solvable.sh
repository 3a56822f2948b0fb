# Every shipped level, played headless in the puzzle scene with a known way
# through: every rope is cut, no tap turns back, and the game reaches the win screen.
source "$(dirname "$0")/support/lib.bash"
for play in "$SRC"/tests/e2e/data/solutions/Level*.play; do
  level="$(basename "$play" .play)"
  sed "s/\"template\": \"Level2\"/\"template\": \"$level\"/" "$SRC/tests/e2e/puzzle_scene.json" >"$DATA/$level.json"
  out="$DATA/$level.txt"
  "$BOBBIN" --headless --seed 3 --data-dir "$DATA" --scene "$DATA/$level.json" --script "$play" >"$out" 2>&1 \
    || { cat "$out"; fail "$level: exit status $?"; }
  expect_order "$out" "Win" "# state Win"
  if grep -q "Hit! Turn Back" "$out"; then cat "$out"; fail "$level: a tap of the solution turned back"; fi
done
echo "levels: ok"
