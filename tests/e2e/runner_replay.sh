# A run of the stage replays exactly for a given --seed: two plays of the same
# steered script on new saves give the same output, line for line (every coin, shove,
# caption and state in the same frame order), and save the same record. The seed is
# what decides it: another seed lays the coins out otherwise.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/runner.bash"
out="$DATA/out.txt"

# replay SEED NAME: the steered run on a new save, its output and record kept as NAME.*
replay() {
  rm -rf "$DATA/GD" "$DATA/prefs.json"
  SEED=$1 play_stage "wait 1" "tap StartButton" "wait 1.5" "wait 1.2" "drag 270 300 340 300 0.3" "wait 6" "key left 0.5" \
    "wait 14" "quit" || { status=$?; cat "$out" >&2; fail "seed $1: exit status $status"; }
  expect_line "$out" "# state Win"
  mv "$out" "$DATA/$2.out"
  mv "$DATA/GD/RV.dat" "$DATA/$2.dat"
}

replay 5 first
replay 5 again
diff "$DATA/first.out" "$DATA/again.out" >&2 || fail "two runs with seed 5 played differently"
cmp "$DATA/first.dat" "$DATA/again.dat" || fail "two runs with seed 5 saved different records"

replay 6 other
if diff -q "$DATA/first.out" "$DATA/other.out" >/dev/null; then fail "seeds 5 and 6 played the same run"; fi
echo "runner replay: ok"
