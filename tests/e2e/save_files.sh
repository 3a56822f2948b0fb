# The save files under fire: a save that can't be written ends the run with
# status 1 (the bot's summary says so too), temporary files of killed saves go
# at the next start, a record followed by stray bytes still plays, and every
# damaged file is kept aside under its own name.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
printf 'wait 0.5\nquit\n' >"$DATA/quit.play"

# run DATADIR ARGS...: a headless run of the main scene; its status is in $status.
run() {
  local dir="$1"
  shift
  status=0
  timeout 120 "$BOBBIN" --headless --seed 3 --data-dir "$dir" "$@" >"$out" 2>&1 || status=$?
}

# A file where the save folder should be: every save of the player record fails.
blocked="$DATA/blocked"
mkdir -p "$blocked"
echo keep >"$blocked/GD"
run "$blocked" --script "$DATA/quit.play"
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "a failed save ended with status $status, not 1"; }
expect_line "$out" "The last save failed: $blocked/GD/RV.dat may not hold what was played"
[ "$(cat "$blocked/GD")" = keep ] || fail "the file in the way was touched"

run "$blocked" --autoplay 1
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "the bot's run ended with status $status, not 1"; }
grep -q '^autoplay: 1 of 1 levels won in .* game seconds, but the last save failed$' "$out" \
  || { cat "$out" >&2; fail "the bot's summary does not say the save failed"; }

# A good save: level 2 after one level won.
save="$DATA/save"
run "$save" --autoplay 1
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "autoplay: status $status"; }
good="$DATA/RV.dat.good"
cp "$save/GD/RV.dat" "$good"

# Temporary files of saves killed long ago go; one of a process still running stays.
sleep 0 & dead=$!
wait "$dead"
touch "$save/GD/.RV.dat.tmp.$dead.0" "$save/.prefs.json.tmp.$dead.3" "$save/GD/.RV.dat.tmp.$$.1" "$save/GD/notes.tmp.$dead.0"
run "$save" --script "$DATA/quit.play"
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "status $status"; }
expect_line "$out" "Removed 2 temporary files of saves that never finished"
[ ! -e "$save/GD/.RV.dat.tmp.$dead.0" ] && [ ! -e "$save/.prefs.json.tmp.$dead.3" ] || fail "stale temporary files stayed"
[ -e "$save/GD/.RV.dat.tmp.$$.1" ] || fail "the temporary file of a running process was removed"
[ -e "$save/GD/notes.tmp.$dead.0" ] || fail "a file not of our naming was removed"

# Stray bytes after the record: still level 2, and the file is not moved aside.
printf '\0\0junk' >>"$save/GD/RV.dat"
run "$save" --script "$DATA/quit.play"
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "stray bytes: status $status"; }
expect_line "$out" "# caption LEVEL 2"
[ ! -e "$save/GD/RV.dat.bad" ] || fail "a readable record was moved aside"

# Two damaged saves in a row: both kept, the newest as RV.dat.bad.
printf 'first damage' >"$save/GD/RV.dat"
run "$save" --script "$DATA/quit.play"
expect_line "$out" "# caption LEVEL 1"
printf 'second damage' >"$save/GD/RV.dat"
run "$save" --script "$DATA/quit.play"
[ "$(cat "$save/GD/RV.dat.bad")" = "second damage" ] || fail "RV.dat.bad is not the newest damaged file"
[ "$(cat "$save/GD/RV.dat.bad.1")" = "first damage" ] || fail "the first damaged file was lost"

# And the same for the settings file.
printf '{broken' >"$save/prefs.json"
run "$save" --script "$DATA/quit.play"
printf '{broken again' >"$save/prefs.json"
run "$save" --script "$DATA/quit.play"
[ "$(cat "$save/prefs.json.bad")" = "{broken again" ] && [ "$(cat "$save/prefs.json.bad.1")" = "{broken" ] \
  || fail "damaged settings files were not all kept"
echo "save files: ok"
