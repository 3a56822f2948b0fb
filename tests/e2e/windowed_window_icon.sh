# The game's window shows the game's icon: on Xvfb the window's _NET_WM_ICON, as task bars
# and window lists read it, holds assets/icons/128x128.png (drawn by scripts/app-icon),
# pixel for pixel. An icon that cannot be read leaves the window without one: one
# warning, and the game plays on.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
printf '%s\n' "wait 0.5" "quit" >"$DATA/short.play"

run_in_xvfb "$out" python3 "$SRC/tests/e2e/support/x_icon.py" "$DATA/shown.png" -- \
  "$BOBBIN" --seed 1 --data-dir "$DATA/save" --script "$DATA/short.play" || { status=$?; cat "$out" >&2; fail "exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
python3 - "$DATA/shown.png" "$SRC/assets/icons/128x128.png" "$SRC/tests/e2e/support" <<'PY' || fail "the window shows another icon"
import sys
sys.path.insert(0, sys.argv[3])
from png_read import read_png
shown, drawn = read_png(sys.argv[1]), read_png(sys.argv[2])
assert (shown.width, shown.height) == (drawn.width, drawn.height), f"{shown.width} x {shown.height}"
assert shown.channels == drawn.channels == 4
assert shown._rows == drawn._rows, "the pixels differ"
PY

# Assets without the icon: the same run, with one warning and no icon on the window.
mkdir -p "$DATA/assets"
cp -r "$SRC/assets/." "$DATA/assets/"
rm "$DATA/assets/icons/128x128.png"
status=0
BOBBIN_ASSETS_DIR="$DATA/assets" run_in_xvfb "$out" python3 "$SRC/tests/e2e/support/x_icon.py" "$DATA/none.png" -- \
  "$BOBBIN" --seed 1 --data-dir "$DATA/save2" --script "$DATA/short.play" || status=$?
[ "$status" -eq 3 ] || { cat "$out" >&2; fail "without its icon file: status $status, expected the window without an icon (3)"; }
expect_line "$out" "# done quit"
[ "$(grep -c "The window has no icon: " "$out")" -eq 1 ] || { cat "$out" >&2; fail "no one warning about the missing icon"; }
echo "window icon: ok"
