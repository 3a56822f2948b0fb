# The icon studio in a real window on Xvfb's software GL: every wearable item of
# assets/resources/Wardrobe gets a 128 x 128 picture of its own, named after its Id,
# see-through around the item, which stands in the middle and fills most of it; no
# two items give the same picture, and each looks like its item (the crown golden,
# the hero's cape red). A committed icon shows in the interface by its sprite name,
# "Icons/Crown", its see-through corners over what lies behind.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"

# The studio as shipped, writing into this test's folder instead of the assets.
python3 - "$SRC/assets/scenes/IconStudio.json" "$DATA/studio.json" "$DATA/icons" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
studio = next(c for o in scene["objects"] for c in o["components"] if c["type"] == "IconStudio")
studio["Output"] = sys.argv[3]
json.dump(scene, open(sys.argv[2], "w"))
PY
items=$(ls "$SRC/assets/resources/Wardrobe"/*.json | wc -l)
out="$DATA/studio.txt"
run_in_xvfb_sized 540x960 "$out" "$BOBBIN" --scene "$DATA/studio.json" --data-dir "$DATA" \
  || { status=$?; cat "$out" >&2; fail "the studio ended with status $status"; }
expect_line "$out" "$items icons drawn into $DATA/icons"

python3 - "$SRC" "$DATA/icons" <<'PY' || fail "an icon is wrong"
import glob, json, os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tests/e2e/support"))
from png_read import read_png

def cloth_id(path):
    root = json.load(open(path))["objects"][0]
    return next(c for c in root["components"] if c["type"] == "Cloth").get("Id") or root["name"]

ids = sorted(cloth_id(f) for f in glob.glob(os.path.join(sys.argv[1], "assets/resources/Wardrobe/*.json")))
written = sorted(os.path.splitext(f)[0] for f in os.listdir(sys.argv[2]))
assert written == ids, f"icons {written} for items {ids}"
pictures = {}
for item in ids:
    icon = read_png(os.path.join(sys.argv[2], item + ".png"))
    assert (icon.width, icon.height, icon.channels) == (128, 128, 4), f"{item}: {icon.width} x {icon.height}, {icon.channels} channels"
    rows = [icon._rows[y] for y in range(128)]
    alpha = lambda x, y: rows[y][x * 4 + 3]
    seen = [(x, y) for y in range(128) for x in range(128) if alpha(x, y) > 128]
    assert all(alpha(x, y) == 0 for x in (0, 127) for y in (0, 127)), f"{item}: its corners are not see-through"
    assert len(seen) > 128 * 128 // 20, f"{item}: only {len(seen)} pixels drawn"
    xs, ys = [x for x, _ in seen], [y for _, y in seen]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    # The studio fits the item's mesh, so its picture stands in the middle, its larger side most of the way across.
    assert abs((left + right) / 2 - 63.5) <= 4 and abs((top + bottom) / 2 - 63.5) <= 4, \
        f"{item}: not centred ({left}..{right} x {top}..{bottom})"
    assert max(right - left, bottom - top) >= 96, f"{item}: {right - left + 1} x {bottom - top + 1} pixels: too small"
    assert left > 0 and top > 0 and right < 127 and bottom < 127, f"{item}: cut by the edge"
    pictures[item] = (rows, seen)
    colours = {bytes(rows[y][x * 4:x * 4 + 3]) for x, y in seen}
    assert len(colours) >= 30, f"{item}: only {len(colours)} colours: not a lit item"
shown = {}
for item, (rows, _) in pictures.items():
    other = shown.setdefault(b"".join(rows), item)
    assert other == item, f"{item} and {other} have the same picture"

def share(item, test):
    rows, seen = pictures[item]
    return sum(1 for x, y in seen if test(*rows[y][x * 4:x * 4 + 3])) / len(seen)

golden = share("Crown", lambda r, g, b: r > 150 and g > 110 and b < 90 and r > b + 80)
red = share("CAPE_Hero", lambda r, g, b: r > 120 and g < 80 and b < 90)
dark = share("TopHat", lambda r, g, b: r + g + b < 150)
assert golden > 0.6, f"the crown is {golden:.0%} golden"
assert red > 0.6, f"the hero's cape is {red:.0%} red"
assert dark > 0.5, f"the top hat is {dark:.0%} dark"
print(f"icons: {len(ids)} items; crown {golden:.0%} golden, cape {red:.0%} red, top hat {dark:.0%} dark")
PY

# The committed crown, shown by its sprite name at 256 x 256 in the middle of the screen.
shot="$DATA/sprite.png"
printf 'wait 0.5\nquit\n' >"$DATA/sprite.play"
run_in_xvfb_sized 540x960 "$DATA/sprite.txt" "$BOBBIN" --scene "$SRC/tests/e2e/data/icon_sprite_scene.json" \
  --data-dir "$DATA" --script "$DATA/sprite.play" --screenshot "$shot" --at 0.3 \
  || { status=$?; cat "$DATA/sprite.txt" >&2; fail "the sprite scene ended with status $status"; }
expect_line "$DATA/sprite.txt" "Screenshot written to $shot"
python3 - "$shot" "$SRC/tests/e2e/support" <<'PY' || fail "the icon does not show by its name"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
shot = read_png(sys.argv[1])
background = (0x20, 0x30, 0x40)
inside = [shot.pixel(x, y) for y in range(352, 608) for x in range(142, 398)]
golden = sum(1 for r, g, b in inside if r > 150 and g > 110 and b < 90)
assert golden > len(inside) // 4, f"only {golden} golden pixels where the crown's icon is"
assert shot.pixel(146, 356) == background, f"the icon's corner hides the background: {shot.pixel(146, 356)}"
outside = sum(1 for r, g, b in shot.pixels() if r > 150 and g > 110 and b < 90) - golden
assert outside == 0, f"{outside} golden pixels outside the icon"
print(f"sprite Icons/Crown: {golden} golden pixels")
PY
echo "windowed icons: ok"
