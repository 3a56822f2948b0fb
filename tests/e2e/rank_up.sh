# The rank-up panel on the win screen. The bot plays ten levels from a new player's
# save: the panel opens on the win of level 4 (THREAD CUTTER, levels 5 to 9) and of
# level 9 (KNOT BREAKER, from level 10), on no other. A player whose save is on
# level 9, the level before a band's start, wins it by hand: the panel opens with
# the new title and its celebration goes out while the win screen still shows. A
# save on level 5, inside a band, wins without it.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

mkdir -p "$DATA/new"
"$BOBBIN" --headless --seed 1 --autoplay 10 --data-dir "$DATA/new" >"$out" 2>&1 \
  || { cat "$out" >&2; fail "the bot did not win ten levels"; }
[ "$(grep -c '^# rank up ' "$out")" -eq 2 ] || { grep -n '^# rank up \|COMPLETED' "$out" >&2; fail "not two rank-ups in ten levels"; }
expect_order "$out" "# caption LEVEL 3\\nCOMPLETED!" "# caption LEVEL 4\\nCOMPLETED!" "# rank up 2 THREAD CUTTER" \
  "# caption LEVEL 5\\nCOMPLETED!" "# caption LEVEL 9\\nCOMPLETED!" "# rank up 3 KNOT BREAKER" \
  "# caption LEVEL 10\\nCOMPLETED!"
# Each rank-up belongs to the win just before it.
[ "$(grep -E '^# (rank up |caption LEVEL [0-9]+\\nCOMPLETED!)' "$out" | grep -B1 '^# rank up ' | grep -c 'COMPLETED')" -eq 2 ] \
  || fail "a rank-up came without its win"

# solve LEVEL: the lines of the shipped way through a template, without its quit.
solve() { grep -v '^quit$' "$SRC/tests/e2e/data/solutions/$1.play"; }

# Level 9 (Level8), left in the save by the bot's first eight wins.
"$BOBBIN" --headless --seed 1 --autoplay 8 --data-dir "$DATA" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not reach level 9"; }
play "wait 0.5" "tap StartButton" "$(solve Level8)" "wait 4" "quit" \
  || { status=$?; cat "$out" >&2; fail "level 9: exit status $status"; }
expect_order "$out" "# caption LEVEL 9" "# caption LEVEL 9\\nCOMPLETED!" "# rank up 3 KNOT BREAKER" \
  "# state Win" "# rank effect over" "# done wait 4" "# done quit"

# Level 5 (Level4), inside the second band: no panel.
"$BOBBIN" --headless --seed 1 --autoplay 4 --data-dir "$DATA/five" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not reach level 5"; }
printf '%s\n' "wait 0.5" "tap StartButton" "$(solve Level4)" "wait 4" "quit" >"$DATA/five.play"
"$BOBBIN" --headless --seed 1 --data-dir "$DATA/five" --script "$DATA/five.play" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "level 5: exit status $status"; }
expect_order "$out" "# caption LEVEL 5" "# caption LEVEL 5\\nCOMPLETED!" "# state Win" "# done quit"
if grep -q '^# rank ' "$out"; then cat "$out" >&2; fail "the panel opened inside a band"; fi
echo "rank up: ok"
