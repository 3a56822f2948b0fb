# Without a display, or without OpenGL 3.3, the program says so in one line and
# plays headless: the script still runs to its end, and a screenshot is refused
# in one line.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
args=(--seed 7 --data-dir "$DATA" --scene "$SRC/tests/e2e/puzzle_scene.json"
  --script "$SRC/tests/e2e/data/windowed_screenshot.play" --screenshot "$DATA/shot.png" --at 1.0)

# expect_headless REASON: the run fell back to headless play for that reason.
expect_headless() {
  expect_order "$out" "$1: playing headless" "A screenshot needs a window: $DATA/shot.png is not written" \
    "# scene loaded puzzle_scene.json" "# done wait 1.5" "# done quit"
  [ "$(grep -c 'playing headless' "$out")" -eq 1 ] || fail "more than one line about the fallback"
  [ ! -e "$DATA/shot.png" ] || fail "a screenshot was written without a window"
}

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$BOBBIN" "${args[@]}" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "no display: exit status $status"; }
expect_headless "No display"

if command -v xvfb-run >/dev/null; then
  source "$(dirname "$0")/support/xvfb.bash"
  # A display whose GL stops at 3.0.
  MESA_GL_VERSION_OVERRIDE=3.0 run_in_xvfb "$out" "$BOBBIN" "${args[@]}" \
    || { status=$?; cat "$out" >&2; fail "no GL 3.3: exit status $status"; }
  expect_headless "No OpenGL 3.3 context"
else
  echo "skipped the GL 3.0 display: no xvfb-run"
fi
echo "no display: ok"
