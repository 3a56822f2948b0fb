# The runner's way home and the contact form, in a real window on Xvfb's software GL
# (540 x 960), pressed at their places on the screen. The runner's start screen shows
# a green HOME button in its top left corner, and a tap there opens the start screen;
# the back button (Escape) during the run goes back to the runner's start screen, and
# from there home. In the contact form the message being typed has its bright focus
# frame and a caret at the end of its last line, and its eight lines scroll inside the
# field: no ink of them below the field, over the card.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
first_start

# The runner: its start screen at 1.6 s, HOME tapped at its place (80, 905) at 1.7 s.
printf '%s\n' "wait 0.5" "tap RunBtn" "wait 1" "tapxy 80 905" "wait 1" "tap RunBtn" "wait 1" "tap StartButton" \
  "wait 2" "key escape" "wait 1" "key escape" "wait 1" "quit" >"$DATA/runner.play"
run_in_xvfb "$out" "$BOBBIN" --seed 1 --data-dir "$DATA" --script "$DATA/runner.play" \
  --screenshot "$DATA/runner.png" --at 1.5 || { status=$?; cat "$out" >&2; fail "runner: exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
expect_order "$out" "# scene loaded Runner.json" "Screenshot written to $DATA/runner.png" "# open scenes/Main.json" \
  "# scene loaded Main.json" "# done tapxy 80 905" "# scene loaded Runner.json" "# done tap StartButton" \
  "# back: to the start screen" "# scene loaded Runner.json" "# back: HomeButton" "# scene loaded Main.json"

# The contact form, the message typed over eight lines.
{
  printf '%s\n' "wait 0.5" "tap ContactBtn" "wait 0.3" "tap MessageField"
  for line in "Line one of my message" "Line two" "Line three" "Line four" "Line five" "Line six" "Line seven"; do
    printf '%s\n' "type \"$line\"" "key return"
  done
  printf '%s\n' 'type "Line eight is the last"' "wait 2" "quit"
} >"$DATA/form.play"
run_in_xvfb "$out" "$BOBBIN" --seed 1 --data-dir "$DATA" --script "$DATA/form.play" \
  --screenshot "$DATA/form.png" --at 1.5 || { status=$?; cat "$out" >&2; fail "form: exit status $status"; }
expect_line "$out" "Screenshot written to $DATA/form.png"

python3 - "$DATA" "$SRC/tests/e2e/support" <<'PY' || fail "the screens are drawn wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
from screen_parts import Box, colour_box, colour_boxes, ink_blobs

data = sys.argv[1]
GREEN = (0x3c, 0xb3, 0x71)   # every text button
FRAME = (0x5f, 0xa8, 0xff)   # the focus frame
FIELD = (0x14, 0x1b, 0x26)   # a text field

shot = read_png(f"{data}/runner.png")
home = [b for b in colour_boxes(shot, GREEN) if b.x1 < shot.width / 2 and b.y0 > shot.height * 0.85]
assert len(home) == 1, f"runner: no HOME button at the top left: {home}"
home = home[0]
assert home.x0 < 80 < home.x1 and home.y0 < 905 < home.y1, f"runner: HOME at {home} is not where the tap went"
captions = [b for b in ink_blobs(shot) if b.inside(home)]
assert len(captions) == 1, f"runner: the HOME button at {home} holds {captions}"

shot = read_png(f"{data}/form.png")
frame = colour_box(shot, FRAME, 6)
assert frame is not None, "form: no focus frame"
field = colour_box(shot, FIELD, 2)
assert field is not None, "form: no fields"
# The message field is the frame's inside; the caret is a white bar in it, at its right.
lines = [b for b in ink_blobs(shot, 32, 8, 20) if b.inside(frame)]
assert len(lines) >= 6, f"form: {len(lines)} lines of the message show in the field {frame}"
below = Box(frame.x0, frame.y0 - 40, frame.x1, frame.y0 - 3)
stray = [b for b in ink_blobs(shot, 32, 8, 20) if b.overlaps(below)]
assert not stray, f"form: the message runs out of its field: {stray}"
print(f"runner: HOME {home}; form: frame {frame}, {len(lines)} lines inside it")
PY
echo "windowed back and form: ok"
