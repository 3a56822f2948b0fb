# The edges of the pieces in a real window on Xvfb's software GL: the window opens
# plain, and on a software renderer the world's edges are smoothed by the FXAA pass
# ("# edges fxaa"), not by multisampling. The first level in play, the same frame drawn
# with the pass and with none (BOBBIN_EDGES=none): with the pass, the scissor's and the
# rope's edges step through colours between a piece's and the board's where without it
# they jump; the board away from the edges, and the interface drawn over the world,
# come out the same in both. BOBBIN_EDGES=4x multisamples instead, and a name it does
# not know is said and left for the GL's choice.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"

printf '%s\n' "wait 1" "tap StartButton" "wait 1.5" "quit" >"$DATA/level.play"

# shoot NAME [VAR=VALUE]: level 1 at 2.4 s of game time, on a data folder of its own, into
# $DATA/NAME.png, the output into $DATA/NAME.txt; the environment as given.
shoot() {
  local name="$1" out="$DATA/$1.txt"
  shift
  first_start "$DATA/$name"
  run_in_xvfb "$out" env "$@" "$BOBBIN" --seed 1 --data-dir "$DATA/$name" --script "$DATA/level.play" \
    --screenshot "$DATA/$name.png" --at 2.4 || { status=$?; cat "$out" >&2; fail "$name: exit status $status"; }
  if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "$name: no window under Xvfb"; fi
  expect_line "$out" "Screenshot written to $DATA/$name.png"
}

# edges NAME TREATMENT: the run said the treatment, and the GL it drew with, before its first frame.
edges() {
  local line
  line="$(grep -m1 '^# edges ' "$DATA/$1.txt")" || { cat "$DATA/$1.txt" >&2; fail "$1: no edges line"; }
  case "$line" in
    "# edges $2, GL renderer "?*) ;;
    *) fail "$1: \"$line\", not the $2 edges" ;;
  esac
  expect_order "$DATA/$1.txt" "$line" "# first frame presented"
}

shoot fxaa BOBBIN_EDGES=
shoot none BOBBIN_EDGES=none
edges fxaa fxaa
edges none none

python3 - "$DATA/fxaa.png" "$DATA/none.png" "$SRC/tests/e2e/support" <<'PY' || fail "the edges are wrong"
import sys
sys.path.insert(0, sys.argv[3])
from png_read import read_png
smooth, plain = read_png(sys.argv[1]), read_png(sys.argv[2])
assert (smooth.width, smooth.height) == (plain.width, plain.height) == (540, 960)

def luma(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]

def steps(shot, x0, x1, y0, y1):
    """Neighbouring pixels of the box (origin bottom-left) whose brightness jumps (hard) or steps (soft)."""
    hard = soft = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            here = luma(shot.pixel(x, y))
            for there in (luma(shot.pixel(x + 1, y)), luma(shot.pixel(x, y + 1))):
                change = abs(here - there)
                hard += change > 40
                soft += 8 < change <= 40
    return hard, soft

# The red scissor at the foot of the board, and the red rope across it (boxes found in the
# frame of this level at 2.4 s, each holding one piece and the board around it).
for piece, box in {"scissor": (230, 310, 320, 410), "rope": (190, 350, 500, 530)}.items():
    (hard, soft), (jumps, stepped) = steps(smooth, *box), steps(plain, *box)
    assert jumps >= 100, f"{piece}: only {jumps} jumps without the pass: the box holds no edge"
    assert hard <= 0.85 * jumps, f"{piece}: {hard} jumps in brightness with the pass, {jumps} without"
    assert soft >= 1.25 * stepped, f"{piece}: {soft} steps between colours with the pass, {stepped} without"
    print(f"{piece}: {jumps} jumps and {stepped} steps without the pass, {hard} and {soft} with it")

def same(x0, x1, y0, y1, within):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if max(abs(a - b) for a, b in zip(smooth.pixel(x, y), plain.pixel(x, y))) <= within)

# The board between the rope and the scissor: its grain and shading as drawn.
board = (150, 390, 420, 490)
kept, area = same(*board, 2), (board[1] - board[0]) * (board[3] - board[2])
assert kept >= 0.97 * area, f"only {kept} of {area} pixels of the bare board kept"
# The caption "LEVEL 1" and the restart button lie over the world, drawn after the pass.
for part, box in {"caption": (180, 360, 850, 910), "restart": (455, 515, 875, 935)}.items():
    kept, area = same(*box, 0), (box[1] - box[0]) * (box[3] - box[2])
    assert kept == area, f"{part}: {area - kept} of {area} pixels changed by the pass"
print("board and interface untouched")
PY

shoot msaa BOBBIN_EDGES=4x
edges msaa 4x
shoot asked BOBBIN_EDGES=8x
edges asked fxaa
expect_line "$DATA/asked.txt" "BOBBIN_EDGES=8x is none of none, fxaa, 4x: the edges are chosen for the GL"
