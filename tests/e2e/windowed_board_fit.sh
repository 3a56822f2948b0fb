# The whole board in portrait (540 x 960), square (960 x 960) and landscape (1280 x 720)
# windows, in real windows on Xvfb's software GL, on levels 9 and 10, whose pieces reach
# furthest (the plate and its ram at the board's right; ropes far up the board and a
# scissor at each side; the board itself is the same on every level). In every picture of
# play the board stands clear of the window's edges on all four sides, nothing but the
# camera's background (its gradient, row by row) and the white captions touches them (the
# HINT button in its corner is left out of the board's pixels), the board is drawn large (not
# shrunk to fit), its near edge wider than its far one, and the pieces furthest left,
# right, up and down lie on it.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"

# A save at each level: the bot wins its way there.
levels=(9 10)
mkdir -p "$DATA/level-1"
previous=1
for level in "${levels[@]}"; do
  cp -r "$DATA/level-$previous" "$DATA/level-$level"
  "$BOBBIN" --headless --seed 1 --autoplay $((level - previous)) --data-dir "$DATA/level-$level" \
    >"$DATA/autoplay-$level.txt" 2>&1 || { cat "$DATA/autoplay-$level.txt" >&2; fail "the bot did not reach level $level"; }
  previous=$level
done

# shoot SIZE LEVEL: level LEVEL in play in a window of SIZE, its frame at 1.2 s in $DATA/LEVEL-SIZE.png.
shoot() {
  local size="$1" level="$2" status=0
  local out="$DATA/$level-$size.txt" shot="$DATA/$level-$size.png"
  cp -r "$DATA/level-$level" "$DATA/data-$level-$size"
  run_in_xvfb_sized "$size" "$out" python3 "$SRC/tests/e2e/support/x_window.py" "${size%x*}" "${size#*x}" -- \
    "$BOBBIN" --seed 1 --data-dir "$DATA/data-$level-$size" --script "$SRC/tests/e2e/data/layout_play.play" \
    --screenshot "$shot" --at 1.2 || status=$?
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "level $level on $size: exit status $status"; }
  if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "level $level on $size: no window under Xvfb"; fi
  expect_line "$out" "# caption LEVEL $level"
  expect_line "$out" "Screenshot written to $shot"
}

sizes=(540x960 960x960 1280x720)
pids=()
for size in "${sizes[@]}"; do
  for level in "${levels[@]}"; do shoot "$size" "$level" & pids+=($!); done
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a window did not give its picture"; done

python3 - "$DATA" "$SRC/tests/e2e/support" "${sizes[*]}" "${levels[*]}" <<'PY' || fail "the board does not fit a window"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
from screen_parts import Box, colour_box
BUTTON_GREEN = (0x3c, 0xb3, 0x71)  # every text button, the play screen's HINT among them

data, sizes, levels = sys.argv[1], sys.argv[3].split(), sys.argv[4].split()
# The main camera's background: a gradient from its colour at the bottom row to its top colour.
BOTTOM, TOP = (0x0b, 0x0e, 0x14), (0x16, 0x1e, 0x2c)
WHITE = (255, 255, 255)


def background(y, h):
    t = (y + 0.5) / h
    return tuple(b + (u - b) * t for b, u in zip(BOTTOM, TOP))


def is_background(rgb, y, h):
    return all(abs(c - b) <= 1.0 for c, b in zip(rgb, background(y, h)))


def is_background_or_ink(rgb, y, h):
    """The background, white ink or a blend of the two (a caption's smooth edge)."""
    ground = background(y, h)
    if is_background(rgb, y, h):
        return True
    span = [w - b for w, b in zip(WHITE, ground)]
    t = sum((c - b) * s for c, b, s in zip(rgb, ground, span)) / sum(s * s for s in span)
    t = min(1.0, max(0.0, t))
    return sum((c - b - t * s) ** 2 for c, b, s in zip(rgb, ground, span)) ** 0.5 < 14


def is_piece(rgb):
    """A rope, a ring or a bobbin: a colour well away from grey."""
    return max(rgb) - min(rgb) > 90


for size in sizes:
    w, h = (int(n) for n in size.split("x"))
    for level in levels:
        where = f"level {level} on {size}"
        shot = read_png(f"{data}/{level}-{size}.png")
        assert (shot.width, shot.height) == (w, h), f"{where}: {shot.width} x {shot.height}"
        for corner in ((2, 2), (w - 3, h - 3)):
            assert is_background(shot.pixel(*corner), corner[1], h), \
                f"{where}: the corner {corner} is {shot.pixel(*corner)}, not the background {background(corner[1], h)}"
        # Nothing of the board or its pieces at the window's edges.
        edge = [(x, y) for x in range(w) for y in (0, 1, h - 2, h - 1)] + \
               [(x, y) for y in range(h) for x in (0, 1, w - 2, w - 1)]
        cut = [(x, y) for x, y in edge if not is_background_or_ink(shot.pixel(x, y), y, h)]
        assert not cut, f"{where}: the board reaches the window's edge at {cut[:5]} ({len(cut)} pixels)"
        # The board's box, and the pieces' box, from every other pixel.
        board = pieces = None
        # The HINT button, in the window's top left third (the board has greens of its own).
        hint = colour_box(shot, BUTTON_GREEN, within=Box(0, int(h * 0.75), w // 3, h - 1))
        assert hint is not None and hint.x1 < w / 3 and hint.y0 > h * 0.75, f"{where}: the HINT button at {hint}"
        for y in range(0, h, 2):
            for x in range(0, w, 2):
                rgb = shot.pixel(x, y)
                if is_background_or_ink(rgb, y, h):
                    continue
                if hint.x0 - 3 <= x <= hint.x1 + 3 and hint.y0 - 3 <= y <= hint.y1 + 3:
                    continue
                board = (x, y, x, y) if board is None else \
                    (min(board[0], x), min(board[1], y), max(board[2], x), max(board[3], y))
                if is_piece(rgb):
                    pieces = (x, y, x, y) if pieces is None else \
                        (min(pieces[0], x), min(pieces[1], y), max(pieces[2], x), max(pieces[3], y))
        assert board is not None and pieces is not None, f"{where}: no board or no pieces"
        x0, y0, x1, y1 = board
        assert x0 > 4 and y0 > 4 and x1 < w - 5 and y1 < h - 5, f"{where}: the board at {board} touches the edge"
        assert x1 - x0 > 0.6 * min(w, h), f"{where}: the board at {board} is drawn small"
        assert x0 < pieces[0] and pieces[2] < x1 and y0 < pieces[1] and pieces[3] < y1, \
            f"{where}: the pieces at {pieces} lie off the board at {board}"
        # Its near edge is wider than its far one (the whole trapezoid, seen down the board).
        def width_at(y):
            xs = [x for x in range(0, w) if not is_background_or_ink(shot.pixel(x, y), y, h)]
            return max(xs) - min(xs) if xs else 0
        near, far = width_at(y0 + 6), width_at(y1 - 6)
        assert 1.4 < near / max(far, 1) < 2.0, f"{where}: near edge {near} px, far edge {far} px"
        print(f"{where}: board {board}, pieces {pieces}, edges {near} / {far} px")
PY
echo "windowed board fit: ok"
