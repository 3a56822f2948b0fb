#!/usr/bin/env bash
# A quick run of every benchmark, so one that no longer works is noticed: it fails when a
# benchmark reports an error (Google Benchmark itself still exits 0 then). The benchmarks
# run without a display, under the build's own leak checks; the drawing ones, which need a
# display, run once more on an Xvfb of their own when xvfb-run is here.
#   bash bench/smoke.sh BOBBIN_BENCH SOURCE_DIR BUILD_DIR [benchmark arguments...]
source "$2/tests/e2e/support/lib.bash"
shift 3
drawing="Render"  # the benchmarks that draw in a window

# check OUT [ALLOWED]: fails on a benchmark's error other than the allowed one.
check() {
  local errors
  errors="$(grep "ERROR OCCURRED" "$1" | { if [ -n "${2:-}" ]; then grep -v "$2"; else cat; fi; } || true)"
  [ -z "$errors" ] || { echo "$errors" >&2; fail "a benchmark could not run"; }
}

out="$DATA/bench.out"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$BOBBIN" --benchmark_min_time=0.001 "$@" >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || fail "bobbin_bench exited with $status"
check "$out" "needs a display"

command -v xvfb-run >/dev/null || { echo "bench smoke: no xvfb-run, the drawing benchmarks were not run"; exit 0; }
source "$SRC/tests/e2e/support/xvfb.bash"
drawn="$DATA/drawing.out"
run_in_xvfb_sized 540x960 "$drawn" "$BOBBIN" --benchmark_min_time=0.001 --benchmark_filter="$drawing" || status=$?
cat "$drawn"
[ "$status" -eq 0 ] || fail "bobbin_bench on Xvfb exited with $status"
grep -q "^BM_" "$drawn" || fail "no drawing benchmark ran on Xvfb"
check "$drawn"
