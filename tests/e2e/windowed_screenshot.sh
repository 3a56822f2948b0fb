# The puzzle in a real window on Xvfb's software GL: the frame at 1 s of game time
# is written as a PNG of the window's size that shows the lit board, bobbins and
# ropes over the camera's background, and the frames were paced, not spun.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
shot="$DATA/shot.png"
start=$(date +%s.%N)
run_in_xvfb "$out" "$BOBBIN" --seed 7 \
  --scene "$SRC/tests/e2e/puzzle_scene.json" --script "$SRC/tests/e2e/data/windowed_screenshot.play" \
  --screenshot "$shot" --at 1.0 --data-dir "$DATA" || { status=$?; cat "$out" >&2; fail "exit status $status"; }
end=$(date +%s.%N)
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
expect_order "$out" "# scene loaded puzzle_scene.json" "Screenshot written to $shot" "# done wait 1.5" "# done quit"
[ -f "$shot" ] || fail "no $shot"
# 1.5 s of game time is 90 frames at 60 per second: paced frames can't take less than 89 periods.
python3 -c "import sys; sys.exit(0 if $end - $start >= 89 / 60 else 1)" || fail "90 frames in less than 1.48 s: the loop is not paced"

python3 - "$shot" "$SRC/tests/e2e/support" <<'PY' || fail "the screenshot is wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
shot = read_png(sys.argv[1])
assert (shot.width, shot.height) == (540, 960), f"size {shot.width} x {shot.height}"
# The top of the view is past the board: the camera's background colour #f4efe6, exactly.
assert shot.pixel(5, 955) == (0xf4, 0xef, 0xe6), f"background {shot.pixel(5, 955)}"
colours, brown = set(), 0
for r, g, b in shot.pixels():
    colours.add((r, g, b))
    if r > g > b and r - b > 60:
        brown += 1  # lit wood of the bobbins
assert len(colours) >= 200, f"only {len(colours)} colours: not a lit scene"
assert brown >= 2000, f"only {brown} wood-coloured pixels: where are the bobbins?"
print(f"screenshot: {len(colours)} colours, {brown} wood pixels")
PY
echo "windowed screenshot: ok"
