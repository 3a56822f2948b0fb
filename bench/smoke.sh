#!/usr/bin/env bash
# A quick run of every benchmark, so one that no longer works is noticed: it fails when a
# benchmark reports an error (Google Benchmark itself still exits 0 then). The drawing
# benchmarks need a display; they get an Xvfb of their own when xvfb-run is here.
#   bash bench/smoke.sh BOBBIN_BENCH SOURCE_DIR BUILD_DIR [benchmark arguments...]
source "$2/tests/e2e/support/lib.bash"
shift 3
out="$DATA/bench.out"
status=0
if command -v xvfb-run >/dev/null; then
  source "$SRC/tests/e2e/support/xvfb.bash"
  run_in_xvfb_sized 540x960 "$out" "$BOBBIN" --benchmark_min_time=0.001 "$@" || status=$?
else
  "$BOBBIN" --benchmark_min_time=0.001 "$@" >"$out" 2>&1 || status=$?
fi
cat "$out"
[ "$status" -eq 0 ] || fail "bobbin_bench exited with $status"
if grep -q "ERROR OCCURRED" "$out"; then
  grep "ERROR OCCURRED" "$out" >&2
  fail "a benchmark could not run"
fi
