# The game itself in a real window on Xvfb's software GL, on a fresh data folder:
# the start screen with its level caption, the puzzle just after a cut with every
# piece in its colour, and a tapped way through level 1 that ends on the win screen.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"

# play NAME SECONDS ARGS...: runs tests/e2e/data/NAME.play in the window on its own data
# folder (fresh but for the first start of the day, which closed the calendar), the frame at SECONDS of game time into $DATA/NAME.png, the output into $DATA/NAME.txt.
play() {
  local name="$1" at="$2"
  shift 2
  local out="$DATA/$name.txt" shot="$DATA/$name.png"
  first_start "$DATA/$name"
  run_in_xvfb "$out" "$BOBBIN" --seed 1 --data-dir "$DATA/$name" --script "$SRC/tests/e2e/data/$name.play" \
    --screenshot "$shot" --at "$at" "$@" || { status=$?; cat "$out" >&2; fail "$name: exit status $status"; }
  if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "$name: no window under Xvfb"; fi
  expect_line "$out" "Screenshot written to $shot"
}

# check NAME: runs the Python checks from standard input on $DATA/NAME.png.
check() {
  python3 - "$DATA/$1.png" "$SRC/tests/e2e/support" || fail "$1: the picture is wrong"
}

# Checks shared by the pictures, put in front of each one's own.
read -r -d '' COMMON <<'PY' || true
import colorsys, sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
shot = read_png(sys.argv[1])
assert (shot.width, shot.height) == (540, 960), f"size {shot.width} x {shot.height}"

def text_pixels(x0, x1, y0, y1):
    """How many pixels of the box (x0 <= x < x1, y0 <= y < y1, origin bottom-left) are the captions' white ink."""
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(shot.pixel(x, y)) >= 225)
PY

# (a) The start screen: the window's size, and "LEVEL 1" in white in the top fifth,
# across the middle (clear of the settings buttons in the top-left corner); the background's
# gradient and the scissor's shadow.
play windowed_start 0.8
check windowed_start <<PY
$COMMON
box = (110, 430, 768, 950)
ink, area = text_pixels(*box), (box[1] - box[0]) * (box[3] - box[2])
assert ink >= 1500, f"only {ink} white pixels where the level caption is drawn"
assert ink <= area // 2, f"{ink} of {area} pixels white: a block, not a caption"
print(f"start screen: {ink} caption pixels")

# Behind the board the background brightens gently from the bottom of the window to the top.
def brightness(x, y):
    return sum(shot.pixel(x, y))
top, bottom = brightness(5, shot.height - 10), brightness(5, 10)
assert 12 <= top - bottom <= 90, f"the background is {shot.pixel(5, 10)} at the bottom, {shot.pixel(5, shot.height - 10)} at the top"

# The scissor lies on its shadow: the board just left and right of its closed blades is darker
# than the board further off, at the same rows.
def mean(x0, x1, y0, y1):
    return sum(brightness(x, y) for y in range(y0, y1) for x in range(x0, x1)) / ((x1 - x0) * (y1 - y0))
under = (mean(258, 264, 354, 376) + mean(276, 282, 354, 376)) / 2
beside = mean(190, 230, 354, 376)
assert under < 0.85 * beside, f"no shadow under the scissor: {under:.0f} there against {beside:.0f} beside it"
print(f"start screen: background {bottom} to {top}, board {under:.0f} under the scissor, {beside:.0f} beside it")
PY

# (b) The puzzle's Level2 just after the red scissor's cut: ropes and scissors in their
# palette colours (PieceColor::Of), told apart by hue since lighting changes the shade.
# The wooden bobbins are browner (30 degrees from the red) and less saturated.
play windowed_cut 1.4 --scene "$SRC/tests/e2e/puzzle_scene.json"
check windowed_cut <<PY
$COMMON
palette = {"red": (1.0, 0.251, 0.251), "blue": (0.184, 0.608, 1.0), "green": (0.122, 0.835, 0.541)}
hues = {name: colorsys.rgb_to_hsv(*rgb)[0] * 360 for name, rgb in palette.items()}

def colour_of(rgb):
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    if s < 0.65 or v < 0.25:
        return None
    for name, hue in hues.items():
        if abs((h * 360 - hue + 180) % 360 - 180) <= 8:
            return name
    return None

def count(x0, x1, y0, y1):
    found = dict.fromkeys(palette, 0)
    for y in range(y0, y1):
        for x in range(x0, x1):
            name = colour_of(shot.pixel(x, y))
            if name:
                found[name] += 1
    return found

whole = count(0, shot.width, 0, shot.height)
for name, n in whole.items():
    assert n >= 500, f"only {n} {name} pixels: {whole}"
# The red scissor has left its place in the row of scissors at the bottom (around 190, 220);
# the blue and green ones still wait there.
row = {"red": count(150, 230, 195, 245), "green": count(230, 310, 195, 245), "blue": count(310, 390, 195, 245)}
assert row["red"]["red"] < 20, f"the red scissor is still in its place: {row['red']}"
assert row["green"]["green"] >= 100 and row["blue"]["blue"] >= 100, f"the other scissors are gone: {row}"
print(f"after the cut: {whole}")
PY

# (c) Level 1 solved by taps in the window: the win state, and its caption drawn.
play windowed_win 4.4
expect_order "$DATA/windowed_win.txt" "# state GameInProgress" "# done tap Scissor_Red" "Win" "# state Win" \
  "Screenshot written to $DATA/windowed_win.png"
check windowed_win <<PY
$COMMON
# "LEVEL 1 / COMPLETED!" sits on 0.66 of the height, 500 x 200 pixels.
ink = text_pixels(60, 480, 540, 730)
assert ink >= 3000, f"only {ink} white pixels where the win caption is drawn"
print(f"win screen: {ink} caption pixels")
PY
echo "windowed game: ok"
