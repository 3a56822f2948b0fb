# The runner stage of the browser build, run by drag: in headless Chromium (a phone's
# screen) RUN and "Tap to Run" are touched (the 3-2-1 vibrates the phone through the
# browser) and a finger dragged sideways steers the runner past the three gaps to the
# finish; the run's coins are banked, and after a reload of the page the start screen
# shows them (the record read back from the browser's IndexedDB). The finish's
# screenshot shows its caption.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/web.bash"

drive web_runner.js "$DATA/profile" "$DATA"
grep -Eq "^web runner: [1-9][0-9]* coins banked, shown after the reload$" "$DATA/driver.txt" \
  || { cat "$DATA/driver.txt" >&2; fail "no coins banked and shown"; }
check_shot "$DATA/finish.png" <<'PY'
# "FINISH!" and the coins won, in white in the upper half.
ink = white(60, 660, 640, 1180)
assert ink > 2000, f"{ink} white pixels where the finish's caption stands"
PY
echo "web runner: ok"
