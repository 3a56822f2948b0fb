# The daily calendar over a week of starts, each a run of its own on one data folder
# at a set UTC time (--clock): the first start of each new date during the first seven
# counted days pops the calendar up over the start screen, and its close button hands
# the screen back to the player; a second start on the same date, a skipped date and
# the eighth day show nothing new. The player record keeps the count and the last
# login ("dd.MM.yyyy HH:mm:ss", UTC) after every start. A play script's clock command
# moves the clock within a run; bad --clock values and clock lines are refused.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

# start CLOCK LINE...: one headless start at CLOCK playing the lines; fails on a bad status.
start() {
  local clock="$1"
  shift
  printf '%s\n' "$@" >"$DATA/script.play"
  "$BOBBIN" --headless --seed 1 --clock "$clock" --data-dir "$DATA" --script "$DATA/script.play" >"$out" 2>&1 \
    || { cat "$out" >&2; fail "the start at $clock ended with status $?"; }
}

# saved FIELD: the field's value in the player record.
saved() { "$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | sed -n "s/^$1 //p"; }

# expect_record DAYS LOGIN: the player record holds them.
expect_record() {
  [ "$(saved DayCount)" = "$1" ] || fail "DayCount is $(saved DayCount), not $1"
  [ "$(saved LastLogin)" = "$2" ] || fail "LastLogin is \"$(saved LastLogin)\", not \"$2\""
}

# A new day: the calendar, closed with its cross; then the start button starts the level.
closed_calendar() {
  start "$1" "wait 0.6" "tap CloseDaily" "wait 0.6" "tap StartButton" "wait 0.5" "quit"
  expect_order "$out" "# daily day $2 new, calendar shown" "# done tap CloseDaily" "# state GameInProgress" \
    "# done tap StartButton"
}

# No calendar: the start button is the player's at once, and nothing named CloseDaily shows.
no_calendar() {
  start "$1" "wait 0.6" "tap StartButton" "wait 0.5" "quit"
  expect_order "$out" "# daily day $2 $3" "# state GameInProgress" "# done tap StartButton"
  if grep -q "calendar shown" "$out"; then cat "$out" >&2; fail "the calendar showed at $1"; fi
}

closed_calendar 2026-12-24T10:00:00Z 1
expect_record 1 "24.12.2026 10:00:00"
no_calendar 2026-12-24T22:30:00Z 1 same
expect_record 1 "24.12.2026 22:30:00"
closed_calendar 2026-12-25T00:00:05Z 2
expect_record 2 "25.12.2026 00:00:05"
closed_calendar 2026-12-26T09:00:00Z 3
# The 27th is skipped: the 28th is the fourth counted day.
closed_calendar 2026-12-28T09:00:00Z 4
closed_calendar 2026-12-29T09:00:00Z 5
closed_calendar 2026-12-30T09:00:00Z 6
closed_calendar 2026-12-31T23:59:59Z 7
expect_record 7 "31.12.2026 23:59:59"
no_calendar 2027-01-01T08:00:00Z 8 new
expect_record 8 "01.01.2027 08:00:00"
# A played level is kept beside the count.
[ "$(saved Level)" = 1 ] || fail "the level changed"

# A damaged last login counts as no login, with one warning naming the file and field.
"$BUILD/bobbin-author" save "$DATA/GD/RV.dat" >/dev/null
python3 - "$DATA/GD/RV.dat" <<'EOF'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
old = b"01.01.2027 08:00:00"
assert data.count(old) == 1
open(path, "wb").write(data.replace(old, b"01.01.2027 8h00m00s"))
EOF
no_calendar 2027-01-01T09:00:00Z 9 new
expect_line "$out" "$DATA/GD/RV.dat: LastLogin \"01.01.2027 8h00m00s\" is not a time written dd.MM.yyyy HH:mm:ss; counted as no login"
expect_record 9 "01.01.2027 09:00:00"

# The clock command moves the wall clock the game reads within a run, on from where the
# frames have brought it or to a set moment, and the frames go on from there.
fresh="$DATA/fresh"
printf '%s\n' "wait 0.6" "tap CloseDaily" "wait 0.6" "clock +6h" "wait 1.5" "clock 2027-02-01T12:00:00Z" "wait 2" \
  "clock -1d" "clock +90m" "quit" >"$DATA/clock.play"
"$BOBBIN" --headless --seed 1 --clock 2027-01-31T12:00:00Z --data-dir "$fresh" --script "$DATA/clock.play" >"$out" 2>&1 \
  || { cat "$out" >&2; fail "the clock script ended with status $?"; }
expect_order "$out" "# daily day 1 new, calendar shown" "# done tap CloseDaily" "# clock 2027-01-31T18:00:01Z" \
  "# done clock +6h" "# clock 2027-02-01T12:00:00Z" "# clock 2027-01-31T12:00:02Z" "# clock 2027-01-31T13:30:02Z"

# Bad clocks: a malformed --clock is a wrong command line; a bad clock line is refused
# with its file and line before anything plays.
for bad in 2026-12-24 2026-12-24T10:00:00 2026-02-30T10:00:00Z 2026-12-24T25:00:00Z "tomorrow"; do
  status=0
  "$BOBBIN" --headless --seed 1 --clock "$bad" --data-dir "$fresh" --script "$DATA/clock.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 2 ] || { cat "$out" >&2; fail "--clock $bad: status $status, not 2"; }
  expect_line "$out" "--clock $bad: expected a UTC time written YYYY-MM-DDTHH:MM:SSZ, e.g. 2026-12-24T10:00:00Z"
done
for bad in "clock" "clock +1" "clock 1d" "clock +1w" "clock +3651d" "clock +1d +1h" "clock 2026-12-24"; do
  printf 'wait 0.1\n%s\nquit\n' "$bad" >"$DATA/bad.play"
  status=0
  "$BOBBIN" --headless --seed 1 --data-dir "$fresh" --script "$DATA/bad.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "\"$bad\": status $status, not 1"; }
  expect_line "$out" "$DATA/bad.play:2: clock takes a move of at most 3650 days or a UTC time, e.g. \"clock +1d\", \"clock -90m\" or \"clock 2026-12-27T09:00:00Z\""
done
echo "daily calendar: ok"
