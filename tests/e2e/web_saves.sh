# Saves that last in the browser build, and are the desktop's own files: in headless
# Chromium (a phone's screen, by touch) a new player closes the calendar, wins level 1
# and touches Next, and the reloaded page shows level 2. The player record, read out of
# the browser's IndexedDB, opens in the desktop game on level 2, where the bot wins it;
# the desktop's record on level 3, put into IndexedDB, opens the page on level 3, which
# is won by touches on its three scissors, and after Next the reload shows level 4.
# Between the two the browser is closed and started again on its profile, as a phone's
# browser is. The screenshots show the win captions and the start screens' levels.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/web.bash"
profile="$DATA/profile"
desk="$DATA/desktop"

drive web_saves.js "$profile" win1 "$DATA" "$DATA/page_record.dat"
expect_line "$DATA/driver.txt" "web saves: level 1 won, level 2 after the reload, the record kept ($(stat -c %s "$DATA/page_record.dat") bytes)"

# The page's record in the desktop game's data folder, as it came out of IndexedDB.
mkdir -p "$desk/GD"
cp "$DATA/page_record.dat" "$desk/GD/RV.dat"
"$BUILD/bobbin-author" save "$desk/GD/RV.dat" >"$DATA/record.txt" || { cat "$DATA/record.txt" >&2; fail "the page's record does not read"; }
expect_line "$DATA/record.txt" "Level 2"
"$BOBBIN" --headless --seed 1 --autoplay 1 --data-dir "$desk" >"$DATA/desktop.txt" 2>&1 \
  || { cat "$DATA/desktop.txt" >&2; fail "the desktop game did not play the page's record"; }
grep -Eq "^level 2  Level1  taps [0-9]+  [0-9.]+ s$" "$DATA/desktop.txt" || { cat "$DATA/desktop.txt" >&2; fail "the desktop game did not play level 2"; }
if grep -qi "damaged\|kept aside" "$DATA/desktop.txt"; then cat "$DATA/desktop.txt" >&2; fail "the desktop game refused the page's record"; fi
"$BUILD/bobbin-author" save "$desk/GD/RV.dat" | grep -qx "Level 3" || fail "the desktop's record is not on level 3"

drive web_saves.js "$profile" win3 "$DATA" "$desk/GD/RV.dat"
expect_line "$DATA/driver.txt" "web saves: the desktop's record played on level 3, won, level 4 after the reload"

for level in 1 3; do
  check_shot "$DATA/win$level.png" <<'PY'
# "LEVEL N / COMPLETED!" in white across the middle of the upper half (rows from the bottom).
ink = white(100, 620, 760, 930)
assert ink > 2000, f"{ink} white pixels where the win caption stands"
PY
done
for level in 2 4; do
  check_shot "$DATA/start$level.png" <<'PY'
# "LEVEL N" in white at the top of the start screen, the board below it.
ink = white(200, 520, 1080, 1200)
assert ink > 400, f"{ink} white pixels where the level's caption stands"
colours = {shot.pixel(x, y) for y in range(0, shot.height, 8) for x in range(0, shot.width, 8)}
assert len(colours) > 50, f"only {len(colours)} colours: a blank page"
PY
done
echo "web saves: ok"
