# Every shipped level, played headless in the puzzle scene with a known way through: every
# rope is cut, no tap turns back, and the game reaches the win screen. Then the same taps
# again as a phone player makes them, 0.15 s apart, without waiting for the board.
source "$(dirname "$0")/support/lib.bash"
for play in "$SRC"/tests/e2e/data/solutions/Level*.play; do
  level="$(basename "$play" .play)"
  sed "s/\"template\": \"Level2\"/\"template\": \"$level\"/" "$SRC/tests/e2e/puzzle_scene.json" >"$DATA/$level.json"
  sed -e 's/^wait 1\.4$/wait 0.15/' -e 's/^quit$/wait 2\nquit/' "$play" >"$DATA/$level.fast.play"
  for run in "$play" "$DATA/$level.fast.play"; do
    out="$DATA/$level.txt"
    "$BOBBIN" --headless --seed 3 --data-dir "$DATA" --scene "$DATA/$level.json" --script "$run" >"$out" 2>&1 \
      || { cat "$out"; fail "$level ($(basename "$run")): exit status $?"; }
    expect_order "$out" "Win" "# state Win"
    if grep -q "Hit! Turn Back" "$out"; then cat "$out"; fail "$level ($(basename "$run")): a tap of the solution turned back"; fi
  done
done
echo "levels: ok"
