# The screenshot keys in a real window on Xvfb's software GL: on the start screen "s"
# writes the window as it is drawn, and a second later "w" the same at twice its size,
# into Screenshots/ in the data folder, each named after the time of the script's fixed
# clock (1 January 2027, 00:00:00 UTC, and a second later) and told in a line.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
printf '%s\n' "wait 0.5" "key s" "wait 1.2" "key w" "wait 0.2" "quit" >"$DATA/keys.play"
TZ=UTC run_in_xvfb "$out" "$BOBBIN" --seed 1 --data-dir "$DATA/data" --script "$DATA/keys.play" \
  || { status=$?; cat "$out" >&2; fail "exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi

folder="$DATA/data/Screenshots"
shots=("$folder/Screenshot_01-01-2027-00-00-00.png" "$folder/Screenshot_01-01-2027-00-00-01.png")
for shot in "${shots[@]}"; do
  [ -f "$shot" ] || { ls -la "$folder" >&2 || true; cat "$out" >&2; fail "no $shot"; }
  expect_line "$out" "$shot"
  expect_line "$out" "Screenshot written to $shot"
done
[ -z "$(find "$DATA/data" -name '*.png' -not -path "$folder/*")" ] || fail "a picture outside $folder"

python3 - "$SRC/tests/e2e/support" "${shots[@]}" <<'PY' || fail "the screenshots are wrong"
import sys
sys.path.insert(0, sys.argv[1])
from png_read import read_png
single, double = (read_png(f) for f in sys.argv[2:])
assert (single.width, single.height) == (540, 960), f"the s picture is {single.width} x {single.height}"
assert (double.width, double.height) == (1080, 1920), f"the w picture is {double.width} x {double.height}"
# The same start screen in both, each pixel of the plain picture a 2 x 2 block of the double
# one: the dimmed background in the corner, the board's green in the middle.
for x, y in ((3, 3), (270, 480), (100, 700), (400, 300)):
    block = {double.pixel(2 * x + dx, 2 * y + dy) for dx in (0, 1) for dy in (0, 1)}
    assert block == {single.pixel(x, y)}, f"at {x}, {y}: {block} in the double picture, {single.pixel(x, y)} in the plain one"
board, corner = single.pixel(270, 480), single.pixel(3, 3)
assert board[1] > corner[1] + 15 and board[1] > board[0], f"no board in the middle: {board}, the corner {corner}"
PY
echo "windowed screenshot keys: ok"
