# The browser build played as on a phone: the page served on 127.0.0.1 and opened in
# headless Chromium (WebGL 2 on SwiftShader) at 360 x 640 points, twice the pixels; the
# daily calendar closed with a touch at its cross, "Tap to Start" clicked with the mouse,
# the scissor touched, and level 1 won, as the game's trace lines in the browser's console
# say; the win screen's screenshot shows the caption. Skipped where build-web/ is not
# built (scripts/web builds it) or the browser or its driver is missing.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/web.bash"

shot="$DATA/win.png"
drive web_level1.js "$shot"
expect_line "$DATA/driver.txt" "web level 1: won"

PYTHONPATH="$SRC/tests/e2e/support" python3 - "$shot" <<'PY' || fail "the screenshot of the win is not the win screen"
import sys
from png_read import read_png
shot = read_png(sys.argv[1])
# The canvas fills the page at the device's pixel ratio.
assert (shot.width, shot.height) == (720, 1280), f"size {shot.width} x {shot.height}"
colours = {shot.pixel(x, y) for y in range(0, shot.height, 8) for x in range(0, shot.width, 8)}
assert len(colours) > 50, f"only {len(colours)} colours: a blank page"
# "LEVEL 1 COMPLETED!" in white across the middle of the upper half (rows from the bottom).
ink = sum(1 for y in range(760, 930) for x in range(100, 620) if min(shot.pixel(x, y)) >= 225)
assert ink > 2000, f"{ink} white pixels where the caption stands"
PY
echo "web level 1: ok"
