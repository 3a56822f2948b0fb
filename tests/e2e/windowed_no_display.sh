# Without a display (also when the only video driver left is one that shows nothing, unless
# it was asked for), or without OpenGL 3.3, the program says so in one line and
# plays headless when a script or the bot ends the run: the script still runs to
# its end, and a screenshot is refused in one line. With nothing to end the run
# it says how to play headless and ends with status 1; --headless alone is a
# wrong command line. Each run is bounded by `timeout`, since a run that nothing
# ends would never return.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
err="$DATA/err.txt"
args=(--seed 7 --data-dir "$DATA" --scene "$SRC/tests/e2e/puzzle_scene.json"
  --script "$SRC/tests/e2e/data/windowed_screenshot.play" --screenshot "$DATA/shot.png" --at 1.0)

# expect_headless REASON: the run fell back to headless play for that reason.
expect_headless() {
  expect_order "$out" "$1: playing headless" "A screenshot needs a window: $DATA/shot.png is not written" \
    "# scene loaded puzzle_scene.json" "# done wait 1.5" "# done quit"
  [ "$(grep -c 'playing headless' "$out")" -eq 1 ] || fail "more than one line about the fallback"
  [ ! -e "$DATA/shot.png" ] || fail "a screenshot was written without a window"
}

# expect_refused STATUS REASON: the run ended at once with status 1 and one line on
# stderr, naming REASON and how to play without a window, and nothing on stdout.
expect_refused() {
  [ "$1" -eq 1 ] || { cat "$out" "$err" >&2; fail "$2, nothing to end the run: exit status $1, expected 1"; }
  [ "$(cat "$err")" = "$2: Bobbin needs a window; to play without one use --headless with --script FILE, --autoplay N or --autoplay-run" ] \
    || { cat "$err" >&2; fail "$2: not the one line on stderr"; }
  [ ! -s "$out" ] || { cat "$out" >&2; fail "$2: something on stdout"; }
}

nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 60)
"${nodisplay[@]}" "$BOBBIN" "${args[@]}" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "no display: exit status $status"; }
expect_headless "No display"

status=0
"${nodisplay[@]}" "$BOBBIN" --seed 7 --data-dir "$DATA" >"$out" 2>"$err" || status=$?
expect_refused "$status" "No display"

# The bot ends its run by itself, so it plays headless too.
"${nodisplay[@]}" "$BOBBIN" --seed 7 --data-dir "$DATA/bot" --autoplay 1 >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "no display, autoplay: exit status $status"; }
expect_order "$out" "No display: playing headless" "autoplay: 1 of 1 levels won in $(grep -Eo 'won in [0-9.]+' "$out" | awk '{print $3}') game seconds"

# No display and no video driver named, as on a text console or over ssh: SDL falls back on
# its offscreen driver by itself, whose window nobody sees, so that is no display either.
# A login session has a runtime folder (without one Wayland's library complains on stderr).
runtime="$DATA/runtime"
mkdir -m 700 "$runtime"
unpinned=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" timeout 60)
status=0
"${unpinned[@]}" "$BOBBIN" --seed 7 --data-dir "$DATA" >"$out" 2>"$err" || status=$?
expect_refused "$status" "No display"
"${unpinned[@]}" "$BOBBIN" "${args[@]}" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "no display, no driver named: exit status $status"; }
expect_headless "No display"

# Named, the offscreen driver is the player's choice (frames for screenshots, no screen):
# the run opens its window there, where GL is to be had.
# (The GL driver keeps allocations to the end, as on Xvfb: see support/xvfb.bash.)
status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR="$runtime" LIBGL_ALWAYS_SOFTWARE=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 "$BOBBIN" "${args[@]}" >"$out" 2>&1 \
  || status=$?
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "the offscreen driver named: exit status $status"; }
! grep -q "^No display" "$out" || { cat "$out" >&2; fail "the offscreen driver named: taken for no display"; }
if grep -Fxq "No OpenGL 3.3 context: playing headless" "$out"; then
  echo "no GL on the offscreen driver here: it played headless"
else
  expect_order "$out" "# first frame presented" "Screenshot written to $DATA/shot.png" "# done quit"
fi
rm -f "$DATA/shot.png"

# --headless with nothing to end the run: a wrong command line, in one line.
status=0
timeout 60 "$BOBBIN" --headless --data-dir "$DATA" >"$out" 2>"$err" || status=$?
[ "$status" -eq 2 ] || { cat "$out" "$err" >&2; fail "--headless alone: exit status $status, expected 2"; }
[ "$(cat "$err")" = "--headless needs --script FILE, --autoplay N or --autoplay-run: nothing else ends a run without a window" ] \
  || { cat "$err" >&2; fail "--headless alone: not the one line on stderr"; }
[ ! -s "$out" ] || { cat "$out" >&2; fail "--headless alone: something on stdout"; }

if command -v xvfb-run >/dev/null; then
  source "$(dirname "$0")/support/xvfb.bash"
  # A display whose GL stops at 3.0.
  MESA_GL_VERSION_OVERRIDE=3.0 run_in_xvfb "$out" "$BOBBIN" "${args[@]}" \
    || { status=$?; cat "$out" >&2; fail "no GL 3.3: exit status $status"; }
  expect_headless "No OpenGL 3.3 context"
  # The streams come mixed from under xvfb-run: the one line is all there is.
  status=0
  MESA_GL_VERSION_OVERRIDE=3.0 run_in_xvfb "$err" timeout 60 "$BOBBIN" --seed 7 --data-dir "$DATA" || status=$?
  : >"$out"
  expect_refused "$status" "No OpenGL 3.3 context"
else
  echo "skipped the GL 3.0 display: no xvfb-run"
fi
echo "no display: ok"
