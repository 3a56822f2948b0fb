# Coins and gifts as a player sees them, in real windows (540 x 960) on Xvfb's software
# GL, every control pressed at its place on the screen: the win screen's coins counted up
# under NEXT; the hint's hand on the red scissor of level 3 (and no hand without the
# hint); the calendar's third day with its top hat, today's gift named and the WARDROBE
# button under it; the wardrobe's runners page with MOSS bought and chosen, each of its
# cells whole in its row.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"

# shoot NAME SECONDS LINE...: plays the lines in a window on the data folder $DATA/NAME
# (prepared before); the frame at SECONDS of game time goes to $DATA/NAME.png.
shoot() {
  local name="$1" at="$2" status=0
  shift 2
  printf '%s\n' "$@" >"$DATA/$name.play"
  run_in_xvfb "$DATA/$name.txt" "$BOBBIN" --seed 1 --clock "${CLOCK:-2027-01-01T00:00:00Z}" --data-dir "$DATA/$name" \
    --script "$DATA/$name.play" --screenshot "$DATA/$name.png" --at "$at" || status=$?
  [ "$status" -eq 0 ] || { cat "$DATA/$name.txt" >&2; fail "$name: exit status $status"; }
  if grep -q "playing headless" "$DATA/$name.txt"; then cat "$DATA/$name.txt" >&2; fail "$name: no window under Xvfb"; fi
  expect_line "$DATA/$name.txt" "Screenshot written to $DATA/$name.png"
}
# bot DIR LEVELS: the bot wins the levels headless on DIR, after the day's first start.
bot() {
  first_start "$DATA/$1"
  "$BOBBIN" --headless --seed 1 --clock 2027-01-01T00:00:00Z --autoplay "$2" --data-dir "$DATA/$1" >"$DATA/$1.bot" 2>&1 \
    || { cat "$DATA/$1.bot" >&2; fail "the bot lost on $1"; }
}

first_start "$DATA/win"
bot hint 2
bot nohint 2
bot runners 12
mkdir -p "$DATA/calendar"
for day in 30 31; do
  printf 'wait 0.6\ntap CloseDaily\nwait 0.6\nquit\n' >"$DATA/day.play"
  "$BOBBIN" --headless --seed 1 --clock "2026-12-${day}T09:00:00Z" --data-dir "$DATA/calendar" --script "$DATA/day.play" \
    >"$DATA/day.txt" 2>&1 || { cat "$DATA/day.txt" >&2; fail "the start of the ${day}th"; }
done

pids=()
shoot win 4.3 "wait 0.5" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 3.5" "quit" & pids+=($!)
shoot hint 2.4 "wait 0.6" "tap StartButton" "wait 1.0" "tap HintButton" "wait 1" "quit" & pids+=($!)
shoot nohint 2.4 "wait 0.6" "tap StartButton" "wait 1.0" "wait 1" "quit" & pids+=($!)
CLOCK=2027-01-01T09:00:00Z shoot calendar 1.9 "wait 2.0" "quit" & pids+=($!)
shoot runners 2.0 "wait 0.5" "tap WardrobeBtn" "wait 0.3" "tap RunnersTab" "wait 0.3" "tap MOSSCell" "wait 0.8" "quit" & pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || fail "a window did not give its picture"; done
expect_line "$DATA/hint.txt" "# hint points at Scissor_Red"
expect_line "$DATA/calendar.txt" "# daily gift of day 3: Top Hat"
expect_line "$DATA/runners.txt" "# runner bought MOSS for 250"

python3 - "$DATA" "$SRC/tests/e2e/support" <<'PY' || fail "a picture is wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png

data = sys.argv[1]
GOLD = [(0xf5, 0xc5, 0x42), (0xd8, 0x9b, 0x1c)]  # a coin and its rim
GREEN = (0x3c, 0xb3, 0x71)                         # the WARDROBE button, as every text button
FRAME = (0x6e, 0xaa, 0xeb)                         # an open cell's frame


def near(got, want, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(got, want))


def count(shot, x0, y0, x1, y1, test):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(shot.pixel(x, y)))


# (Screen pixels, origin at the bottom-left.) The win's coins: the coin and "+12" in gold under
# NEXT (its green button from y 169 up), and none of it on the button.
win = read_png(f"{data}/win.png")
gold = count(win, 130, 90, 410, 168, lambda p: any(near(p, g) for g in GOLD))
assert gold > 1500, f"only {gold} gold pixels of the win's coins under NEXT"
on_button = count(win, 130, 170, 410, 252, lambda p: any(near(p, g) for g in GOLD))
assert on_button < 20, f"{on_button} gold pixels of the win's coins on the NEXT button"

# The hint: the tutorial's white hand just under the red scissor (x 195..245, its rings at
# y 325..400), only with the hint.
def hand(shot):
    return count(shot, 200, 250, 270, 335, lambda p: min(p) >= 235)
with_hint, without = hand(read_png(f"{data}/hint.png")), hand(read_png(f"{data}/nohint.png"))
assert with_hint > 400 and without < 60, f"hand pixels: {with_hint} with the hint, {without} without"

# The calendar: the third day's cell (x 280..380, y 505..630) shows the black top hat, and
# the purple WARDROBE button stands under today's gift.
calendar = read_png(f"{data}/calendar.png")
hat = count(calendar, 290, 540, 370, 610, lambda p: max(p) < 40)
button = count(calendar, 170, 245, 370, 300, lambda p: near(p, GREEN, 12))
assert hat > 600, f"only {hat} pixels of the top hat on day 3"
assert button > 6000, f"only {button} pixels of the WARDROBE button"

# The runners' row: each cell's frame has both its sides in the window (an even number of
# frame edges across the row, the last before the row's view ends at x 525), and the gold
# mark is under MOSS, the middle cell.
runners = read_png(f"{data}/runners.png")
edges, inside = [], False
for x in range(10, 540):
    on = near(runners.pixel(x, 150), FRAME, 30)
    if on and not inside:
        edges.append(x)
    inside = on
assert len(edges) == 6 and edges[-1] < 525, f"frame edges across the runners' row at {edges}"
mark = count(runners, 200, 60, 340, 80, lambda p: near(p, GOLD[0], 30))
others = count(runners, 30, 60, 180, 80, lambda p: near(p, GOLD[0], 30))
assert mark > 300 and others < 50, f"the chosen mark: {mark} pixels under MOSS, {others} under RUBY"
print(f"windowed coins: gold {gold}, hand {with_hint}/{without}, hat {hat}, button {button}, edges {edges}")
PY
echo "windowed coins: ok"
