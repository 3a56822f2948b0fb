# Helpers for the browser tests, on top of lib.bash: each skips (status 77) where build-web/
# is not built (scripts/web builds it) or the browser or its driver is missing, serves
# build-web/ on a free port of 127.0.0.1 ($url), and runs its driver in Node.js.
web="$SRC/build-web"
[ -f "$web/bobbin.wasm" ] && [ -f "$web/bobbin.data" ] && [ -f "$web/index.html" ] \
  || skip "build-web/ is not built (scripts/web)"
chromium=${BOBBIN_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || skip "no chromium on PATH (bash scripts/deps.sh web)"
command -v node >/dev/null || skip "no node (bash scripts/deps.sh web)"
playwright="${BOBBIN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bobbin-web}/node/node_modules/playwright-core"
[ -d "$playwright" ] || skip "no playwright-core in $playwright (scripts/web installs it)"

# The server on a free port (serving $site when the test has set it, else build-web/);
# its first line names it.
exec 3< <(exec python3 "$SRC/web/serve.py" "${site:-$web}" 0)
server=$!
# BOBBIN_WEB_SHOTS=DIR keeps the screenshots there, for a look.
trap 'kill "$server" 2>/dev/null; [ -z "${BOBBIN_WEB_SHOTS:-}" ] || cp "$DATA"/*.png "$BOBBIN_WEB_SHOTS"/ 2>/dev/null; rm -rf "$DATA"' EXIT
read -r -t 20 -u 3 line || fail "the server did not start"
url=${line#Serving }

# drive SCRIPT ARG...: runs tests/e2e/support/SCRIPT in Node.js against the page, its
# output into $DATA/driver.txt; fails the test with that output when the script fails.
drive() {
  local script=$1
  shift
  timeout 280 node "$SRC/tests/e2e/support/$script" "$playwright" "$chromium" "$url" "$@" >"$DATA/driver.txt" 2>&1 \
    || { cat "$DATA/driver.txt" >&2; fail "$script failed in the browser"; }
}

# check_shot PNG <<'PY': runs the Python check on the screenshot PNG, read as `shot` (rows
# from the bottom), with `white(x0, x1, y0, y1)` counting near-white pixels in a box.
check_shot() {
  local png=$1
  {
    cat <<'PY'
import sys
from png_read import read_png
shot = read_png(sys.argv[1])
assert (shot.width, shot.height) == (720, 1280), f"size {shot.width} x {shot.height}"
def white(x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(shot.pixel(x, y)[:3]) >= 225)
PY
    cat
  } >"$DATA/check.py"
  PYTHONPATH="$SRC/tests/e2e/support" python3 "$DATA/check.py" "$png" || fail "the screenshot $png does not show what it must"
}
