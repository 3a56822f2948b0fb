# Scene files past what a scene can be: objects nested 65 and 5,000 deep, a rope mesh of a
# billion segments, a scale of 1e308. Each is refused before anything plays, with
# one error line naming the file, the object and the field, and exit status 1 (not
# a crash, not gigabytes of memory, not an object scaled out of the world).
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
printf 'frames 2\nquit\n' >"$DATA/short.play"

# expect_refused SCENE LINE: the run of SCENE ends with status 1 and LINE is all it says.
expect_refused() {
  local status=0
  timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --scene "$1" --script "$DATA/short.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "$1: exit status $status, expected 1"; }
  [ "$(grep -v '^#' "$out")" = "$2" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "$1: not the one line \"$2\""; }
  ! grep -q '^# scene loaded' "$out" || fail "$1: the scene loaded"
}

deep="$DATA/deep_scene.json"
{
  printf '{"objects": ['
  for i in $(seq 1 4999); do printf '{"name": "N%d", "children": [' "$i"; done
  printf '{"name": "N5000"}'
  for i in $(seq 1 4999); do printf ']}'; done
  printf ']}\n'
} >"$deep"
path=N1
for i in $(seq 2 64); do path="$path/N$i"; done
expect_refused "$deep" "$deep: (file): not valid JSON at line 1, column 15236: arrays and objects nested more than 1024 deep"
# Deep enough for the loader to see, shallow enough for the JSON reader to take.
deep65="$DATA/deep65_scene.json"
{
  printf '{"objects": ['
  for i in $(seq 1 64); do printf '{"name": "N%d", "children": [' "$i"; done
  printf '{"name": "N65"}'
  for i in $(seq 1 64); do printf ']}'; done
  printf ']}\n'
} >"$deep65"
expect_refused "$deep65" "$deep65: $path: children: objects nest deeper than 64 levels"

expect_refused "$SRC/tests/e2e/data/huge_mesh_scene.json" \
  "$SRC/tests/e2e/data/huge_mesh_scene.json: Board/Rope: MeshFilter.mesh: Tube.lengthSegments: at most 1024 segments, found 1000000000"
expect_refused "$SRC/tests/e2e/data/huge_scale_scene.json" \
  "$SRC/tests/e2e/data/huge_scale_scene.json: Board/Bobbin: scale: expected numbers from -1000000 to 1000000"
echo "refused scene files: ok"
