# The bot as a demonstration in a real window on Xvfb: it wins the first three levels
# of a new player, frame times and all, and leaves level 4 in the save.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
out="$DATA/out.txt"
run_in_xvfb "$out" "$BOBBIN" --autoplay 3 --data-dir "$DATA" || { status=$?; cat "$out" >&2; fail "exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
for level in 1 2 3; do
  grep -Eq "^level $level  Level$((level - 1))  taps [0-9]+  [0-9.]+ s$" "$out" || { cat "$out"; fail "no line for level $level"; }
done
grep -Eq "^autoplay: 3 of 3 levels won in [0-9.]+ game seconds$" "$out" || { cat "$out"; fail "no summary"; }
"$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | grep -qx "Level 4" || fail "the save does not hold level 4"
echo "windowed autoplay: ok"
