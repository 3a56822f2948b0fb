# The daily calendar's gifts over a player's first days, each start at a set UTC time
# (--clock) and pressed at the places on the screen: the first day banks its 50 coins; the
# third names its gift, the top hat, and its WARDROBE button opens the wardrobe on it, the
# NEW tab counting it, also when the wardrobe opens again in the same run. A day that
# passes while the game runs is counted when the app comes back from the background and
# when the start screen next shows.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
saved() { "$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | sed -n "s/^$1 //p"; }
start() {
  local clock="$1"
  shift
  printf '%s\n' "$@" >"$DATA/script.play"
  "$BOBBIN" --headless --seed 1 --clock "$clock" --data-dir "$DATA" --script "$DATA/script.play" >"$out" 2>&1 \
    || { cat "$out" >&2; fail "the start at $clock ended with status $?"; }
}

start 2026-12-22T09:00:00Z "wait 0.6" "tap CloseDaily" "wait 0.6" "quit"
expect_order "$out" "# daily gift +50 coins" "# daily gift of day 1: 50 coins" "# daily day 1 new, calendar shown"
[ "$(saved Coins)" = 50 ] || fail "the first day banked $(saved Coins) coins"
start 2026-12-23T09:00:00Z "wait 0.6" "tap CloseDaily" "wait 0.6" "quit"
expect_line "$out" "# daily gift of day 2: Flippers"

# Day 3: the top hat, named; WARDROBE shows it on the NEW page; opened again, the NEW tab
# still counts it and its page still shows it.
start 2026-12-24T09:00:00Z "wait 0.6" "tap DailyWardrobe" "wait 0.6" "tap CloseShop" "tap WardrobeBtn" \
  "tap HatTab" "tap NewTab" "wait 0.2" "quit"
expect_order "$out" "# daily gift of day 3: Top Hat" "# daily day 3 new, calendar shown" \
  "# shop new tab 1 TopHat" "# shop new items TopHat" "# shop tab -1" "# done tap DailyWardrobe" \
  "# done tap CloseShop" "# shop new tab 1 TopHat" "# done tap WardrobeBtn" "# shop tab -1" "# done tap NewTab"
[ "$(grep -c '^# shop new items' "$out")" = 1 ] || { cat "$out" >&2; fail "the NEW page showed by itself twice"; }

# Midnight passes in play: counted as the app comes back (no calendar over the level), and
# the next one when the start screen shows again after a restart of the level.
start 2026-12-25T23:59:00Z "wait 0.6" "tap CloseDaily" "wait 0.6" "tap StartButton" "wait 0.5" \
  "clock 2026-12-26T00:00:30Z" "background" "foreground" "wait 0.5" \
  "clock 2026-12-27T08:00:00Z" "tap RestartButton" "wait 1" "quit"
expect_order "$out" "# daily day 4 new, calendar shown" "# state GameInProgress" "# done clock 2026-12-26T00:00:30Z" \
  "# daily day 5 new" "# done foreground" "# done clock 2026-12-27T08:00:00Z" "# state Loadout" \
  "# daily day 6 new, calendar shown"
[ "$(saved DayCount)" = 6 ] || fail "DayCount $(saved DayCount), not 6"

# The commands are refused with anything after them.
printf 'background now\nquit\n' >"$DATA/bad.play"
status=0
"$BOBBIN" --headless --seed 1 --data-dir "$DATA/fresh" --script "$DATA/bad.play" >"$out" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "status $status, not 1"; }
expect_line "$out" "$DATA/bad.play:1: background takes nothing after it"
echo "daily gifts: ok"
