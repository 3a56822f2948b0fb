# The settings switches pressed at their places in a real window on Xvfb's software
# GL: the gear opens the panel, a press on the sound switch and one on the caption of
# the notifications row flip them. The picture shows their knobs at the off end in the
# off look, the haptics knob still on, each knob inside its track, and the settings are stored.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
shot="$DATA/settings.png"
first_start
run_in_xvfb "$out" "$BOBBIN" --seed 1 --data-dir "$DATA" --script "$SRC/tests/e2e/data/windowed_settings.play" \
  --screenshot "$shot" --at 1.6 || { status=$?; cat "$out" >&2; fail "exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
expect_order "$out" "# done tapxy 60 900" "# done tapxy 370 520" "# switch SoundSwitch off" \
  "# done tapxy 150 380" "# switch NotificationsSwitch off" "Screenshot written to $shot"
if grep -q "^# state GameInProgress" "$out"; then cat "$out" >&2; fail "a press in the panel started the game"; fi

python3 - "$DATA/prefs.json" <<'PY' || fail "the settings are not stored"
import json, sys
ints = json.load(open(sys.argv[1]))["ints"]
want = {"SoundPreference": 0, "HapticsPreference": 1, "NotificationsPreference": 0}
got = {key: ints.get(key) for key in want}
assert got == want, f"prefs.json holds {got}"
PY

python3 - "$shot" "$SRC/tests/e2e/support" <<'PY' || fail "the switches are drawn wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png_read import read_png
shot = read_png(sys.argv[1])
assert (shot.width, shot.height) == (540, 960), f"size {shot.width} x {shot.height}"
on, off = (52, 199, 120), (150, 158, 172)  # the SwitchOn and SwitchOff knobs' middles

def near(got, want, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(got, want))

# Each track runs from x 315 to 425 in its row; the knob (40 px across) sits inside it at
# the end its state says, its middle half a track's height in from that end (339 or 401),
# and nothing of a knob reaches either end of the track.
for row, y, state in (("sound", 520, off), ("haptics", 450, on), ("notifications", 380, off)):
    at = 339 if state == off else 401
    other = 401 if state == off else 339
    assert near(shot.pixel(at, y), state), f"{row}: {shot.pixel(at, y)} at {at}, {y}"
    assert not near(shot.pixel(other, y), on) and not near(shot.pixel(other, y), off), f"{row}: a knob at both ends"
    for end in (316, 424):
        assert not near(shot.pixel(end, y), on) and not near(shot.pixel(end, y), off), \
            f"{row}: the knob hangs out of its track at {end}: {shot.pixel(end, y)}"
print("settings: knobs in place, inside their tracks")
PY
echo "windowed settings: ok"
