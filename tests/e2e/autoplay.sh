# The bot plays twelve levels from a new player's save, in the designed order,
# and leaves level 13 in the save; a second run on
# another new save with the same seed plays every level the same, to the frame, and
# writes the same publisher event log.
# A level that cannot be loaded fails the run.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
"$BOBBIN" --headless --seed 4 --autoplay 12 --data-dir "$DATA" >"$out" 2>&1 || { cat "$out"; fail "exit status $?"; }
for level in 1 2 3 4 5 6 7 8 9 10 11 12; do
  grep -Eq "^level $level  Level[0-9]+  taps [0-9]+  [0-9.]+ s$" "$out" || { cat "$out"; fail "no line for level $level"; }
done
expect_line "$out" "level 1  Level0  taps 1  $(grep -Eo '^level 1  Level0  taps 1  [0-9.]+' "$out" | awk '{print $6}') s"
for level in 11 12; do
  grep -Eq "^level $level  Level$((level - 1))  " "$out" || fail "level $level is not Level$((level - 1))"
done
expect_line "$out" "autoplay: 12 of 12 levels won in $(grep -Eo 'won in [0-9.]+' "$out" | awk '{print $3}') game seconds"
"$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | grep -qx "Level 13" || fail "the save does not hold level 13"
again="$DATA/again"
mkdir -p "$again"
"$BOBBIN" --headless --seed 4 --autoplay 12 --data-dir "$again" >"$again/out.txt" 2>&1 || { cat "$again/out.txt"; fail "second run: exit status $?"; }
diff <(grep -E '^(level |autoplay: )' "$out") <(grep -E '^(level |autoplay: )' "$again/out.txt") \
  || fail "two runs with the same seed played differently"
cmp -s "$DATA/GD/RV.dat" "$again/GD/RV.dat" || fail "two runs with the same seed saved different records"
# The publisher's events carry the game's clock (seed 4's starts at 2027-01-01T00:00:00Z),
# so the same seed writes the same event log, times and all.
[ "$(grep -c '"event":"level_completed"' "$DATA/analytics.jsonl")" -eq 12 ] || fail "the event log lacks the wins"
head -1 "$DATA/analytics.jsonl" | grep -q '"time":"2027-01-01T00:00:00Z"' \
  || { cat "$DATA/analytics.jsonl" >&2; fail "the first event is not at the seeded clock's start"; }
cmp -s "$DATA/analytics.jsonl" "$again/analytics.jsonl" \
  || { diff "$DATA/analytics.jsonl" "$again/analytics.jsonl" >&2; fail "two runs with the same seed wrote different event logs"; }

# A level whose template cannot be loaded fails the bot at that level, with one line,
# and the run ends with status 1 instead of playing another level or waiting for
# ever. The bot plays a copy of the assets with one template broken or missing.
assets="$DATA/assets"
mkdir -p "$assets/resources"
for f in "$SRC/assets"/*; do [ "$(basename "$f")" = resources ] || ln -s "$f" "$assets/"; done
for f in "$SRC/assets/resources"/*; do ln -s "$f" "$assets/resources/"; done
# expect_bot_fails LEVELS LINE: the bot wins LEVELS levels, then fails saying LINE.
expect_bot_fails() {
  local status=0
  BOBBIN_ASSETS_DIR="$assets" timeout 120 "$BOBBIN" --headless --seed 4 --autoplay 3 --data-dir "$DATA/broken$1" \
    >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "a level that cannot be loaded: exit status $status, expected 1"; }
  [ "$(grep -c '^autoplay: level' "$out")" -eq 1 ] || { cat "$out" >&2; fail "not one line about the level"; }
  expect_order "$out" "$2" "autoplay: $1 of 3 levels won in $(grep -Eo 'won in [0-9.]+' "$out" | awk '{print $3}') game seconds"
}
rm "$assets/resources/Level1.json"
echo '{"objects": [' >"$assets/resources/Level1.json"
expect_bot_fails 1 "autoplay: level 2 is Level1, which cannot be loaded: $assets/resources/Level1.json: (file): not valid JSON at line 2, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"
rm "$assets/resources/Level1.json" "$assets/resources/Level0.json"
ln -s "$SRC/assets/resources/Level1.json" "$assets/resources/"
expect_bot_fails 0 "autoplay: level 1 is Level0, which cannot be loaded: Level0: no such template or file"
echo "autoplay: ok"
