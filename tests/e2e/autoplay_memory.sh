# Memory stays flat over a long run: from level 100 to level 2000 of the bot's play,
# the heap in use grows by less than 256 kB (half a kilobyte a level kept would be
# nearly 1 MB) and the resident memory by less than 1 MB. The full 20,000-level soak
# is bench/autoplay_soak.sh. Under the sanitizers freed memory is held back on purpose,
# so there the run is not measured.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
if grep -q '^BOBBIN_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  skip "the sanitizers hold freed memory back, so the heap cannot be measured"
fi
levels=2000
timeout 280 "$BOBBIN" --headless --seed 4 --autoplay "$levels" --data-dir "$DATA" >"$out" 2>&1 \
  || { status=$?; grep -v '^#' "$out" | tail -5; fail "exit status $status"; }
expect_line "$out" "autoplay: $levels of $levels levels won in $(grep -Eo 'won in [0-9.]+' "$out" | awk '{print $3}') game seconds"

# memory_at LEVELS FIELD: the resident (1) or in-use (2) kilobytes traced after LEVELS levels.
memory_at() {
  sed -nE "s/^# memory with $1 levels won: ([0-9]+) kB resident, ([0-9]+) kB in use$/\\$2/p" "$out"
}
resident_base=$(memory_at 100 1) heap_base=$(memory_at 100 2)
resident_end=$(memory_at "$levels" 1) heap_end=$(memory_at "$levels" 2)
[ -n "$resident_base" ] && [ -n "$resident_end" ] || { grep '^# memory' "$out" || true; fail "no memory lines"; }
echo "after 100 levels: $resident_base kB resident, $heap_base kB in use; after $levels: $resident_end kB, $heap_end kB"
[ "$resident_base" -gt 0 ] || fail "no resident memory read"
[ $((heap_end - heap_base)) -lt 256 ] || fail "the heap in use grew by $((heap_end - heap_base)) kB"
[ $((resident_end - resident_base)) -lt 1024 ] || fail "the resident memory grew by $((resident_end - resident_base)) kB"
echo "autoplay memory: ok"
