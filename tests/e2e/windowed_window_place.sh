# The window on a 1280 x 720 screen (Xvfb, no window manager, so no decorations): it opens
# at the largest portrait size that fits, 405 x 720, whole on the screen and centred, not
# at 540 x 960 reaching above it; the frame shows the start screen at that size. The size
# and place the player leaves it at (dragged here to 360 x 640 in the corner) are where
# the next start opens; a place on no display keeps the size in the middle of the screen,
# and a size that is bad (too small, larger than the screen, kept as text) is the fit.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
printf '%s\n' "wait 1" "quit" >"$DATA/start.play"

# opens DIR PICTURE [x_window W H X Y]: a run on a 1280 x 720 screen on the data folder DIR,
# its frame at 0.9 s in PICTURE; with x_window, the window is dragged to W x H at X, Y as it shows.
opens() {
  local dir="$1" shot="$2" status=0
  shift 2
  local helper=()
  [ "${1:-}" = x_window ] && helper=(python3 "$SRC/tests/e2e/support/x_window.py" "$2" "$3" "$4" "$5" --)
  run_in_xvfb_sized 1280x720 "$out" "${helper[@]}" "$BOBBIN" --seed 1 --data-dir "$dir" \
    --script "$DATA/start.play" --screenshot "$shot" --at 0.9 || status=$?
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "exit status $status"; }
  if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
  expect_line "$out" "Screenshot written to $shot"
}

# size_of PNG: "W x H" of a picture.
size_of() {
  python3 - "$1" "$SRC/tests/e2e/support" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
shot = read_png(sys.argv[1])
print(f"{shot.width} x {shot.height}")
PY
}

# prefs_window DIR X Y W H: the settings of DIR keep that window (values as JSON).
prefs_window() {
  python3 - "$1/prefs.json" "$2" "$3" "$4" "$5" <<'PY'
import json, sys
path, x, y, w, h = sys.argv[1:]
prefs = json.load(open(path))
for key in ("WINDOW_X", "WINDOW_Y", "WINDOW_WIDTH", "WINDOW_HEIGHT"):
    prefs["ints"].pop(key, None)
    prefs["strings"].pop(key, None)
for key, value in (("WINDOW_X", x), ("WINDOW_Y", y), ("WINDOW_WIDTH", w), ("WINDOW_HEIGHT", h)):
    value = json.loads(value)
    prefs["ints" if isinstance(value, int) else "strings"][key] = value
json.dump(prefs, open(path, "w"))
PY
}

# A first start: the fit, and the fit is what the settings keep.
opens "$DATA/game" "$DATA/fit.png"
expect_line "$out" "# window 405 x 720 at 437, 0"
[ "$(size_of "$DATA/fit.png")" = "405 x 720" ] || fail "the frame is $(size_of "$DATA/fit.png"), not 405 x 720"
python3 -c '
import json, sys
ints = json.load(open(sys.argv[1]))["ints"]
kept = [ints.get(k) for k in ("WINDOW_X", "WINDOW_Y", "WINDOW_WIDTH", "WINDOW_HEIGHT")]
assert kept == [437, 0, 405, 720], kept' "$DATA/game/prefs.json" || fail "the settings do not keep the window"

# Dragged to 360 x 640 near the top left corner: the next start opens there.
opens "$DATA/game" "$DATA/dragged.png" x_window 360 640 30 20
opens "$DATA/game" "$DATA/kept.png"
expect_line "$out" "# window 360 x 640 at 30, 20, as the player left it"
[ "$(size_of "$DATA/kept.png")" = "360 x 640" ] || fail "the frame is $(size_of "$DATA/kept.png"), not 360 x 640"

# What the settings may hold instead.
cases=(
  "5000|5000|360|640|# window 360 x 640 at 460, 40, as the player left it"
  "-3000|100|360|640|# window 360 x 640 at 460, 40, as the player left it"
  "100|100|20|640|# window 405 x 720 at 437, 0"
  "0|0|400|1900|# window 405 x 720 at 437, 0"
  "0|0|\"wide\"|\"tall\"|# window 405 x 720 at 437, 0"
)
for row in "${cases[@]}"; do
  IFS='|' read -r x y w h line <<<"$row"
  prefs_window "$DATA/game" "$x" "$y" "$w" "$h"
  opens "$DATA/game" "$DATA/case.png"
  expect_line "$out" "$line"
done
echo "windowed window place: ok"
