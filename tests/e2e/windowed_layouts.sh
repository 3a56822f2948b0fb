# The screens laid out on a phone's portrait window (540 x 960), the same at twice its
# pixels (1080 x 1920), a square (800 x 800) and a landscape (1280 x 720) window, in real
# windows on Xvfb's software GL, the window resized the way a player drags its corner. In every picture each caption and icon is a blob of its own
# (none lies on another) standing on the plain background: the level caption above the
# board, "Tap to Start" below it. The settings panel fits the window with its switches
# and captions inside it, and the win screen's confetti shows over its dark backdrop.
# The wardrobe's card with its tabs fits the window, its title and BACK button above it.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"

# shoot SIZE NAME SECONDS: plays tests/e2e/data/layout_NAME.play in a window of SIZE (WxH)
# on a data folder of its own where the day's first start has closed the calendar; the frame at SECONDS of game time goes to $DATA/NAME-SIZE.png.
shoot() {
  local size="$1" name="$2" at="$3" status=0
  local out="$DATA/$name-$size.txt" shot="$DATA/$name-$size.png"
  first_start "$DATA/$name-$size"
  run_in_xvfb_sized "$size" "$out" python3 "$SRC/tests/e2e/support/x_window.py" "${size%x*}" "${size#*x}" -- \
    "$BOBBIN" --seed 1 --data-dir "$DATA/$name-$size" --script "$SRC/tests/e2e/data/layout_$name.play" \
    --screenshot "$shot" --at "$at" || status=$?
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "$name on $size: exit status $status"; }
  if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "$name on $size: no window under Xvfb"; fi
  expect_line "$out" "Screenshot written to $shot"
}

sizes=(540x960 1080x1920 800x800 1280x720)
pids=()
for size in "${sizes[@]}"; do
  shoot "$size" start 0.8 & pids+=($!)
  shoot "$size" play 1.2 & pids+=($!)
  shoot "$size" settings 1.2 & pids+=($!)
  shoot "$size" win 3.9 & pids+=($!)
  shoot "$size" shop 1.2 & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a window did not give its picture"; done

python3 - "$DATA" "$SRC/tests/e2e/support" "${sizes[@]}" <<'PY' || fail "a screen is laid out wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
from screen_parts import Box, colour_box, colour_boxes, count_near, ink_blobs, on_plain

data, sizes = sys.argv[1], sys.argv[3:]
CARD = (0x24, 0x30, 0x42)      # the settings panel's card
BUTTON_GREEN = (0x3c, 0xb3, 0x71)  # every text button: RUN, STAGES, WARDROBE, NEXT...
SHOP_CARD = (0x1c, 0x26, 0x36)  # the wardrobe's card
TAB_FOCUS = (0x3f, 0x6f, 0xb0)  # the wardrobe's tab shown
CONFETTI = [(0xff, 0x5d, 0x5d), (0xff, 0xd4, 0x5c), (0x5d, 0xc1, 0xff), (0x7b, 0xe0, 0x7b), (0xd0, 0x7b, 0xff)]


def scale_of(shot):
    return ((shot.width / 540) * (shot.height / 960)) ** 0.5


def centred(box, shot, pixels=4):
    """Centred across the window within so many pixels at 540 x 960 (a caption's ink is not
    quite symmetric about its pen's line), more on a larger interface."""
    return abs(box.centre()[0] - shot.width / 2) < pixels * scale_of(shot)


def blobs_of(shot):
    """The captions and icons, the gaps between the letters of one caption and the size of a
    speck (a lit edge of the board) taken at the interface's scale: it grows with the window
    (the geometric mean of width and height against 540 x 960, as the canvas matches both
    halfway), and a word gap with it."""
    k = scale_of(shot)
    return ink_blobs(shot, round(32 * k), round(8 * k), round(40 * k * k))


def picture(name, size):
    shot = read_png(f"{data}/{name}-{size}.png")
    w, h = (int(n) for n in size.split("x"))
    assert (shot.width, shot.height) == (w, h), f"{name}: {shot.width} x {shot.height}, not {size}"
    return shot


def expect_blobs(where, blobs, count):
    assert len(blobs) == count, f"{where}: {len(blobs)} captions and icons, not {count}: {blobs}"


def expect_on_plain(where, shot, blobs, ground):
    for blob in blobs:
        stray = on_plain(shot, blob, ground)
        assert stray is None, f"{where}: something under the caption or icon at {blob}: {stray}"


for size in sizes:
    # The start screen: gear (top left) with the runner's RUN button, the STAGES button and
    # the Wardrobe and mail buttons under it, level caption
    # (top middle), the banked coins (top right), "Tap to Start" (bottom).
    shot = picture("start", size)
    ground = shot.pixel(shot.width - 3, 3)  # the dimmed background, in the corner below the board
    blobs = blobs_of(shot)
    column = [b for b in colour_boxes(shot, BUTTON_GREEN) if b.x1 < shot.width / 4]
    assert len(column) == 3, f"start {size}: the buttons down the left are {column}, not RUN, STAGES and WARDROBE"
    run_button, stages_button, wardrobe_button = column
    widths, heights = [b.x1 - b.x0 for b in column], [b.y1 - b.y0 for b in column]
    assert max(widths) - min(widths) <= 2 and max(heights) - min(heights) <= 2, \
        f"start {size}: the buttons differ in size: {column}"
    run_captions = [b for b in blobs if b.inside(run_button)]
    assert len(run_captions) == 1, f"start {size}: the RUN button at {run_button} holds {run_captions}"
    blobs = [b for b in blobs if not b.inside(run_button)]
    stages_captions = [b for b in blobs if b.inside(stages_button)]
    assert len(stages_captions) == 1, f"start {size}: the STAGES button at {stages_button} holds {stages_captions}"
    blobs = [b for b in blobs if not b.inside(stages_button)]
    assert stages_button.x1 < shot.width / 4 and stages_button.y1 < run_button.y0, \
        f"start {size}: the STAGES button at {stages_button}, not under the RUN button {run_button}"
    wardrobe_captions = [b for b in blobs if b.inside(wardrobe_button)]
    assert len(wardrobe_captions) == 1, f"start {size}: the Wardrobe button at {wardrobe_button} holds {wardrobe_captions}"
    blobs = [b for b in blobs if not b.inside(wardrobe_button)]
    assert wardrobe_button.x1 < shot.width / 4 and wardrobe_button.y1 < stages_button.y0 and wardrobe_button.y0 > 0, \
        f"start {size}: the Wardrobe button at {wardrobe_button}, not under the STAGES button {stages_button}"
    # The mail button, under the Wardrobe button.
    mail = [b for b in blobs if b.x1 < shot.width / 4 and b.y1 < wardrobe_button.y0]
    assert len(mail) == 1, f"start {size}: under the Wardrobe button {wardrobe_button}: {mail}"
    blobs = [b for b in blobs if b is not mail[0]]
    expect_blobs(f"start {size}", blobs, 4)
    start = min(blobs, key=lambda b: b.y0)
    gear, level, coins = sorted((b for b in blobs if b is not start), key=lambda b: b.x0)
    report = f"{size}: level caption {level}, start prompt {start}, coins {coins}"
    assert gear.x1 < shot.width / 4 and gear.y0 > shot.height * 0.8, f"start {size}: gear at {gear}"
    assert run_button.x1 < shot.width / 4 and run_button.y1 < gear.y0 and run_button.y0 > shot.height * 0.7, \
        f"start {size}: the RUN button at {run_button}, not under the gear {gear}"
    assert coins.x0 > shot.width * 0.75 and coins.y0 > shot.height * 0.8, f"start {size}: coins at {coins}"
    for caption, name in ((level, "level"), (start, "start prompt")):
        assert centred(caption, shot), f"start {size}: the {name} is off centre: {caption}"
    assert level.y0 > shot.height * 0.8 and start.y1 < shot.height * 0.2, f"start {size}: {level}, {start}"
    expect_on_plain(f"start {size}", shot, blobs + mail, ground)

    # Play: the HINT button (top left) with its caption, the level caption (top middle) and the
    # restart button (top right), all off the board; on the first level also its lesson, the
    # blinking caption (middle, under the level caption) and the hand on the scissor, lower down.
    shot = picture("play", size)
    blobs = blobs_of(shot)
    hint_button = colour_box(shot, BUTTON_GREEN, within=Box(0, int(shot.height * 0.75), shot.width // 3, shot.height - 1))
    assert hint_button is not None, f"play {size}: no HINT button"
    assert hint_button.x1 < shot.width / 3 and hint_button.y0 > shot.height * 0.8, \
        f"play {size}: the HINT button at {hint_button}"
    hint_captions = [b for b in blobs if b.inside(hint_button)]
    assert len(hint_captions) == 1, f"play {size}: the HINT button at {hint_button} holds {hint_captions}"
    blobs = [b for b in blobs if not b.inside(hint_button)]
    expect_blobs(f"play {size}", blobs, 4)
    blobs.sort(key=lambda b: -b.y0)
    blobs, (lesson, hand) = blobs[:2], blobs[2:]
    assert centred(lesson, shot) and lesson.y1 < min(b.y0 for b in blobs), \
        f"play {size}: the lesson's caption at {lesson}"
    assert hand.y1 < lesson.y0 and hand.x1 - hand.x0 < lesson.x1 - lesson.x0, f"play {size}: the hand at {hand}"
    level, restart = sorted(blobs, key=lambda b: b.x0)
    assert centred(level, shot) and level.y0 > shot.height * 0.8, f"play {size}: {level}"
    assert restart.x0 > shot.width * 0.75 and restart.y0 > shot.height * 0.8, f"play {size}: restart at {restart}"
    expect_on_plain(f"play {size}", shot, blobs, shot.pixel(shot.width - 3, 3))

    # The settings panel: the card inside the window; in it the title, three captions and the
    # three switches' knobs (white rims), each a blob of its own; the gear still on top.
    shot = picture("settings", size)
    card = colour_box(shot, CARD)
    assert card is not None, f"settings {size}: no card"
    assert card.inside(Box(4, 4, shot.width - 5, shot.height - 5)), f"settings {size}: the card {card} runs off"
    blobs = blobs_of(shot)
    inside = [b for b in blobs if b.inside(card)]
    outside = [b for b in blobs if not b.inside(card)]
    expect_blobs(f"settings {size}, in the card", inside, 7)
    assert len(outside) == 1 and not outside[0].overlaps(card), f"settings {size}: outside the card: {outside}"

    # The win screen: the two caption lines over the button, NEXT on the button, and confetti in
    # its own bright colours, drawn over the darkened screen (under it, they would be dim).
    shot = picture("win", size)
    button = colour_box(shot, BUTTON_GREEN, 2)
    assert button is not None, f"win {size}: no NEXT button"
    blobs = blobs_of(shot)
    captions = [b for b in blobs if not b.inside(button)]
    on_button = [b for b in blobs if b.inside(button)]
    assert len(on_button) == 1, f"win {size}: {on_button} on the button {button}"
    expect_blobs(f"win {size}, over the button", captions, 2)
    assert all(c.y0 > button.y1 for c in captions), f"win {size}: a caption reaches the button: {captions}"
    bright = count_near(shot, CONFETTI, 6)
    assert bright >= 300, f"win {size}: only {bright} pixels of bright confetti"

    # The wardrobe: its card in the window holding the tab shown; the title and BACK above it.
    shot = picture("shop", size)
    shop_card = colour_box(shot, SHOP_CARD, 1)
    assert shop_card is not None, f"shop {size}: no card"
    assert shop_card.inside(Box(0, 0, shot.width - 1, shot.height - 1)), f"shop {size}: the card {shop_card} runs off"
    tab = colour_box(shot, TAB_FOCUS, 2)
    assert tab is not None and tab.inside(shop_card), f"shop {size}: the tab shown {tab} is not in the card {shop_card}"
    above = [b for b in blobs_of(shot) if b.y0 > shop_card.y1]
    assert any(centred(b, shot, 6) for b in above), f"shop {size}: no title over the card: {above}"
    assert any(b.x1 < shot.width / 4 and b.y0 > shot.height * 0.8 for b in above), \
        f"shop {size}: no BACK caption at the top left: {above}"
    print(f"{report}, settings card {card}, {bright} pixels of confetti, wardrobe card {shop_card}")
PY
echo "windowed layouts: ok"
