# Scene files past what a scene can be: objects nested 65 and 5,000 deep, a rope mesh of a
# billion segments, a scale of 1e308, more objects than a file may make (20,000,
# template copies counted whole). Each is refused before anything plays, with
# one error line naming the file, the object and the field, and exit status 1 (not
# a crash, not gigabytes of memory, not an object scaled out of the world, not
# half a minute building a template of 200,000 objects).
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
printf 'frames 2\nquit\n' >"$DATA/short.play"

# expect_refused SCENE LINE: the run of SCENE ends with status 1 and LINE is all it says,
# within $seconds seconds.
seconds=60
expect_refused() {
  local status=0
  BOBBIN_ASSETS_DIR="$assets" timeout "$seconds" "$BOBBIN" --headless --data-dir "$DATA" --scene "$1" --script "$DATA/short.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "$1: exit status $status, expected 1"; }
  [ "$(grep -v '^#' "$out")" = "$2" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "$1: not the one line \"$2\""; }
  ! grep -q '^# scene loaded' "$out" || fail "$1: the scene loaded"
}

# The game's assets, with room for templates of the test's own.
assets="$DATA/assets"
mkdir -p "$assets/resources"
for f in "$SRC/assets"/*; do [ "$(basename "$f")" = resources ] || ln -s "$f" "$assets/"; done
for f in "$SRC/assets/resources"/*; do ln -s "$f" "$assets/resources/"; done

# nested_scene N FILE: a scene of objects N1/N2/.../NN, each the only child of the one before.
nested_scene() {
  {
    printf '{"objects": ['
    for i in $(seq 1 $(($1 - 1))); do printf '{"name": "N%d", "children": [' "$i"; done
    printf '{"name": "N%d"}' "$1"
    for i in $(seq 1 $(($1 - 1))); do printf ']}'; done
    printf ']}\n'
  } >"$2"
}
path=N1
for i in $(seq 2 64); do path="$path/N$i"; done
# Past the JSON reader's bound, it says where; deep enough for the loader to see and shallow
# enough for the reader to take, the loader says which object.
nested_scene 5000 "$DATA/deep_scene.json"
expect_refused "$DATA/deep_scene.json" \
  "$DATA/deep_scene.json: (file): not valid JSON at line 1, column 15236: arrays and objects nested more than 1024 deep"
nested_scene 65 "$DATA/deep65_scene.json"
expect_refused "$DATA/deep65_scene.json" "$DATA/deep65_scene.json: $path: children: objects nest deeper than 64 levels"

expect_refused "$SRC/tests/e2e/data/huge_mesh_scene.json" \
  "$SRC/tests/e2e/data/huge_mesh_scene.json: Board/Rope: MeshFilter.mesh: Tube.lengthSegments: at most 1024 segments, found 1000000000"
expect_refused "$SRC/tests/e2e/data/huge_scale_scene.json" \
  "$SRC/tests/e2e/data/huge_scale_scene.json: Board/Bobbin: scale: expected numbers from -1000000 to 1000000"

# crowd FILE N: one root object holding N - 1 children, N objects in all.
crowd() {
  python3 -c 'import json, sys
n = int(sys.argv[2])
json.dump({"objects": [{"name": "Crowd", "children": [{"name": "C"}] * (n - 1)}]}, open(sys.argv[1], "w"), separators=(",", ":"))' "$1" "$2"
}
past="objects, more than the 20000 a file may make (a template copy counts all of its objects)"

crowd "$DATA/full_scene.json" 20000
BOBBIN_ASSETS_DIR="$assets" timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --scene "$DATA/full_scene.json" \
  --script "$DATA/short.play" >"$out" 2>&1 || { cat "$out" >&2; fail "a scene of 20000 objects: exit status $?"; }
expect_line "$out" "# scene loaded full_scene.json"
crowd "$DATA/crowd_scene.json" 20001
expect_refused "$DATA/crowd_scene.json" "$DATA/crowd_scene.json: (file): objects: 20001 $past"

# 201 copies of a template of 100 objects: small as a text, 20,100 objects once copied.
crowd "$assets/resources/Hundred.json" 100
python3 -c 'import json, sys
json.dump({"objects": [{"template": "Hundred"}] * 201}, open(sys.argv[1], "w"))' "$DATA/copies_scene.json"
expect_refused "$DATA/copies_scene.json" "$DATA/copies_scene.json: (file): objects: 20100 $past"

# A template of 200,000 objects is refused as soon as it is counted, not once built.
crowd "$assets/resources/Flock.json" 200000
echo '{"objects": [{"name": "Sky", "children": [{"template": "Flock", "name": "Birds"}]}]}' >"$DATA/flock_scene.json"
seconds=15
expect_refused "$DATA/flock_scene.json" \
  "$DATA/flock_scene.json: Sky/Birds: template: $assets/resources/Flock.json: (file): objects: 200000 $past"
echo "refused scene files: ok"
