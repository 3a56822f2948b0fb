# The bot plays twelve levels from a new player's save, two of them from the
# random range after level 10, and leaves level 13 in the save.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
"$BOBBIN" --headless --seed 4 --autoplay 12 --data-dir "$DATA" >"$out" 2>&1 || { cat "$out"; fail "exit status $?"; }
for level in 1 2 3 4 5 6 7 8 9 10 11 12; do
  grep -Eq "^level $level  Level[0-9]+  taps [0-9]+  [0-9.]+ s$" "$out" || { cat "$out"; fail "no line for level $level"; }
done
expect_line "$out" "level 1  Level0  taps 1  $(grep -Eo '^level 1  Level0  taps 1  [0-9.]+' "$out" | awk '{print $6}') s"
grep -Eq "^level 11  Level[5-9]  " "$out" || fail "level 11 is not from the random range"
expect_line "$out" "autoplay: 12 of 12 levels won in $(grep -Eo 'won in [0-9.]+' "$out" | awk '{print $3}') game seconds"
"$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | grep -qx "Level 13" || fail "the save does not hold level 13"
echo "autoplay: ok"
