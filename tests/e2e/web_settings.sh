# A settings switch of the browser build flipped by touch, and kept: in headless Chromium
# (a phone's screen) the calendar's cross, the gear and the sound switch are touched; the
# switch slides to off, and after a reload of the page the settings, read back from the
# browser's IndexedDB, show it off. The screenshots show the panel with its switch off.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/web.bash"

drive web_settings.js "$DATA/profile" "$DATA"
expect_line "$DATA/driver.txt" "web settings: the sound switch off, and still off after the reload"
for shot in switched kept; do
  check_shot "$DATA/$shot.png" <<'PY'
def green(x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if (lambda r, g, b: g > 150 and r < 120 and b < 160)(*shot.pixel(x, y)[:3]))
def grey(x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if (lambda r, g, b: 120 < min(r, g, b) and max(r, g, b) - min(r, g, b) < 40)(*shot.pixel(x, y)[:3]))
# Rows from the bottom: the sound switch at 694, the haptics switch under it at 600. The
# sound's knob is grey at the left end of its track, the haptics' green at the right end
# (each knob inside its track).
assert green(505, 565, 665, 720) < 20 and grey(425, 480, 665, 720) > 800, \
    f"the sound switch is not off: green {green(505, 565, 665, 720)}, grey {grey(425, 480, 665, 720)}"
assert green(505, 565, 572, 627) > 800, f"no haptics switch on beside it: green {green(505, 565, 572, 627)}"
PY
done
echo "web settings: ok"
