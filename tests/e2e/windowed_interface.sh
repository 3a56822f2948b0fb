# The interface drawn in a real window on Xvfb's software GL: plain and rounded
# rectangles in their colours, a canvas group's alpha, a RectMask's clip and text.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
shot="$DATA/interface.png"
run_in_xvfb "$out" "$BOBBIN" \
  --scene "$SRC/tests/e2e/data/interface_scene.json" --script "$SRC/tests/e2e/data/interface.play" \
  --screenshot "$shot" --at 0 --data-dir "$DATA" || { status=$?; cat "$out" >&2; fail "exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
[ -f "$shot" ] || fail "no $shot"

python3 - "$shot" "$SRC/tests/e2e/support" <<'PY' || fail "the interface is drawn wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
shot = read_png(sys.argv[1])
assert (shot.width, shot.height) == (540, 960), f"size {shot.width} x {shot.height}"
black, red, blue, green = (0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 255, 0)

def near(got, want, tolerance=2):
    return all(abs(a - b) <= tolerance for a, b in zip(got, want))

checks = [
    # Canvas units are pixels here; the screen's centre is (270, 480), y up.
    ("red square's centre", (135, 720), red),
    ("red square's inner corner", (36, 621), red),
    ("outside the red square", (30, 720), black),
    ("rounded rectangle's centre", (135, 480), blue),
    ("rounded rectangle's straight edge", (135, 432), blue),
    ("rounded rectangle's cut corner", (36, 431), black),
    ("masked item inside the mask", (480, 480), green),
    ("masked item outside the mask", (250, 480), black),
    ("white at half the group's alpha", (405, 720), (128, 128, 128)),
    ("nothing drawn there", (270, 900), black),
]
for name, (x, y), want in checks:
    got = shot.pixel(x, y)
    assert near(got, want), f"{name} at {x}, {y}: {got}, not {want}"
# The caption: yellow ink within its rectangle (x 20..520, y 140..260), blended at the glyphs' edges.
ink = sum(1 for y in range(140, 260) for x in range(20, 520) if near(shot.pixel(x, y), (255, 255, 0), 8))
edge = sum(1 for y in range(140, 260) for x in range(20, 520)
           if 0 < shot.pixel(x, y)[0] < 240 and abs(shot.pixel(x, y)[0] - shot.pixel(x, y)[1]) <= 2)
assert ink > 1500, f"only {ink} yellow pixels in the caption"
assert edge > 100, f"only {edge} smooth edge pixels: the glyphs are not antialiased"
print(f"interface: caption {ink} ink and {edge} edge pixels")
PY
echo "windowed interface: ok"
