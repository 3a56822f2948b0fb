# The runner bot (--autoplay-run) taps "Tap to Run" and steers by dragging, as a
# player would: it reaches the finish past all three gaps, changing lanes for coins
# (one lane alone holds about 13), banks what it counted and says so in one line;
# the same seed plays the same run. It reads the gaps from the scene, so a stage
# with its road mirrored is run as well; a gap across the whole road or a road
# without a finish fails it with one line and status 1.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

# bot DATADIR ARGS...: a headless run of the bot; its status is in $status.
bot() {
  local dir="$1"
  shift
  status=0
  timeout 120 "$BOBBIN" --headless --seed 2 --autoplay-run --data-dir "$dir" "$@" >"$out" 2>&1 || status=$?
}
summary='^autoplay-run: finished with ([0-9]+) coins banked in ([0-9.]+) game seconds$'

bot "$DATA/first"
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "the bot's run: exit status $status"; }
[ "$(grep -c '^autoplay-run: ' "$out")" -eq 1 ] || { cat "$out" >&2; fail "not one line from the bot"; }
line=$(grep -E "$summary" "$out") || { cat "$out" >&2; fail "no summary line"; }
coins=$(sed -E "s/$summary/\1/" <<<"$line")
seconds=$(sed -E "s/$summary/\2/" <<<"$line")
[ "$coins" -ge 18 ] || { cat "$out" >&2; fail "the bot picked up only $coins coins"; }
awk -v s="$seconds" 'BEGIN { exit !(s >= 18 && s <= 25) }' || fail "a run of $seconds game seconds"
expect_order "$out" "# state GameInProgress" "# event game Finish" "# banked $coins coins" "# state Win" "$line"
if grep -qx "# event game Fell" "$out"; then cat "$out" >&2; fail "the bot fell"; fi
[ "$("$BUILD/bobbin-author" save "$DATA/first/GD/RV.dat" | sed -n 's/^Coins //p')" = "$coins" ] \
  || fail "the record does not hold the $coins coins banked"
mv "$out" "$DATA/first.out"

bot "$DATA/again"
diff "$DATA/first.out" "$out" >&2 || fail "two runs with the same seed played differently"
cmp "$DATA/first/GD/RV.dat" "$DATA/again/GD/RV.dat" || fail "two runs with the same seed saved different records"

# stage_copy NAME PYTHON: a copy of the stage changed by the Python lines (on `objects`,
# with `walk` going through every object), as $DATA/NAME.json.
stage_copy() {
  python3 - "$SRC/assets/scenes/Runner.json" "$DATA/$1.json" <<EOF
import json, sys
scene = json.load(open(sys.argv[1]))
objects = scene["objects"]
def walk(items):
    for item in items:
        yield item
        yield from walk(item.get("children", []))
$2
json.dump(scene, open(sys.argv[2], "w"))
EOF
}

# The road mirrored: Gap1 on the right, Gap2 on the left.
stage_copy mirrored '
for road in (o for o in objects if o["name"] == "Road"):
    for part in road["children"]:
        if "position" in part: part["position"][0] = -part["position"][0]'
bot "$DATA/mirrored" --scene "$DATA/mirrored.json"
[ "$status" -eq 0 ] && grep -Eq "$summary" "$out" || { cat "$out" >&2; fail "the mirrored road: status $status"; }

# expect_bot_fails LINE: the bot ended with status 1, saying only LINE (a pattern).
expect_bot_fails() {
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "exit status $status, expected 1"; }
  [ "$(grep -c '^autoplay-run: ' "$out")" -eq 1 ] && grep -Eqx "$1" "$out" \
    || { cat "$out" >&2; fail "not the one line \"$1\""; }
}

stage_copy walled '
for gap in (o for o in walk(objects) if o["name"] == "Gap2"):
    gap["position"][0] = 0
    gap["components"][0]["size"][0] = 4.0'
bot "$DATA/walled" --scene "$DATA/walled.json"
expect_bot_fails "autoplay-run: fell into Gap2 after 1[0-9]\.[0-9] game seconds"

stage_copy endless '
for line in (o for o in walk(objects) if o.get("tag") == "Finish"):
    del line["tag"]'
bot "$DATA/endless" --scene "$DATA/endless.json"
expect_bot_fails "autoplay-run: the finish was not reached in 60 game seconds"

# The bot plays alone: with a script or the level bot it is a wrong command line.
printf 'quit\n' >"$DATA/quit.play"
for other in "--script $DATA/quit.play" "--autoplay 1"; do
  # shellcheck disable=SC2086
  bot "$DATA/both" $other
  [ "$status" -eq 2 ] || { cat "$out" >&2; fail "--autoplay-run with $other: exit status $status, expected 2"; }
done
echo "runner autoplay: ok"
