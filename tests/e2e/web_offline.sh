# The browser build as an installed app: in headless Chromium the page's manifest names
# the app, its icons and a portrait standalone window; the service worker keeps the page,
# the program and its data in a cache named after the build; Escape and the browser's back
# step leave the page playing; a new build's worker (its cache named anew) takes over at
# the next load and drops the old copies; and with the network gone a reload plays from
# the cache: "Tap to Start" touched starts level 1, and the screenshot shows the board.
source "$(dirname "$0")/support/lib.bash"
# A copy of the page's files, whose service worker the driver replaces by a new build's.
site="$DATA/site"
mkdir -p "$site"
for file in "$SRC"/build-web/{index.html,bobbin.js,bobbin.wasm,bobbin.data,manifest.webmanifest,service_worker.js,*.png}; do
  [ -f "$file" ] && cp "$file" "$site/"
done
source "$(dirname "$0")/support/web.bash"

python3 - "$web" <<'PY' || fail "the web app manifest is not one a phone installs"
import json, sys
folder = sys.argv[1]
m = json.load(open(f"{folder}/manifest.webmanifest"))
assert m["name"] == "Bobbin" and m["display"] == "standalone" and m["orientation"] == "portrait", m
assert m["theme_color"].startswith("#"), m
sizes = {icon["sizes"] for icon in m["icons"]}
assert {"192x192", "512x512"} <= sizes, sizes
for icon in m["icons"]:
    head = open(f"{folder}/{icon['src']}", "rb").read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", icon
    width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
    assert icon["sizes"] == f"{width}x{height}", (icon, width, height)
PY
grep -q '^const kCache = "bobbin-[0-9a-f]\{16\}";$' "$web/service_worker.js" || fail "the service worker's cache is not named after the build"

drive web_offline.js "$DATA/profile" "$DATA" "$site/service_worker.js"
grep -Eq "^web offline: kept by the service worker \(bobbin-[0-9a-f]{16}, then the new build's bobbin-[0-9a-f]{16}\), played offline$" "$DATA/driver.txt" \
  || { cat "$DATA/driver.txt" >&2; fail "the page did not play offline"; }
check_shot "$DATA/offline.png" <<'PY'
colours = {shot.pixel(x, y) for y in range(0, shot.height, 8) for x in range(0, shot.width, 8)}
assert len(colours) > 50, f"only {len(colours)} colours: a blank page"
# Rows from the bottom: "LEVEL 1" in white at the top, the red scissor low on the board.
ink = white(240, 480, 1140, 1200)
assert ink > 800, f"{ink} white pixels where LEVEL 1 stands"
red = sum(1 for y in range(425, 480) for x in range(320, 400)
          if (lambda r, g, b: r > 180 and g < 90 and b < 90)(*shot.pixel(x, y)[:3]))
assert red > 150, f"only {red} red pixels where the scissor lies"
PY
echo "web offline: ok"
