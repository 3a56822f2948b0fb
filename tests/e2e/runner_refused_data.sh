# The runner stage with one value a player could never play on: no sensitivity to
# divide the drag by, a road wider than the controller allows, no characters to
# choose from, an orbit around nothing, a camera measuring its offset from no
# target. Each copy of the real stage is refused before anything plays, with one
# line naming the file, the object and the field, and exit status 1.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
printf 'frames 2\nquit\n' >"$DATA/short.play"

# broken NAME PYTHON: a copy of the stage changed by PYTHON (which edits `objects`), written to $DATA/NAME.json.
broken() {
  python3 - "$SRC/assets/scenes/Runner.json" "$DATA/$1.json" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["objects"]
def find(path):
    names = path.split("/")
    node = next(o for o in objects if o["name"] == names[0])
    for name in names[1:]:
        node = next(c for c in node["children"] if c.get("name") == name)
    return node
def component(path, kind):
    return next(c for c in find(path)["components"] if c["type"] == kind)
exec(sys.argv[3])
json.dump(doc, open(sys.argv[2], "w"))
PY
}

# expect_refused NAME LINE: the run of that copy ends with status 1 and LINE is all it says.
expect_refused() {
  local scene="$DATA/$1.json" status=0
  timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --scene "$scene" --script "$DATA/short.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "$1: exit status $status, expected 1"; }
  [ "$(grep -v '^#' "$out")" = "$scene: $2" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "$1: not the one line \"$scene: $2\""; }
  ! grep -q '^# scene loaded' "$out" || fail "$1: the scene loaded"
}

# The stage as shipped loads and plays.
timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --scene "$SRC/assets/scenes/Runner.json" --script "$DATA/short.play" >"$out" 2>&1 \
  || { cat "$out" >&2; fail "the shipped stage: exit status $?"; }
expect_line "$out" "# scene loaded Runner.json"

broken no_sensitivity 'component("InputManager", "InputManager")["SensitivityX"] = 0'
expect_refused no_sensitivity "InputManager: InputManager.SensitivityX: must be above 0 (pixels of drag for full steering)"
broken negative_sensitivity 'component("InputManager", "InputManager")["SensitivityY"] = -5'
expect_refused negative_sensitivity "InputManager: InputManager.SensitivityY: must be above 0 (pixels of drag for full steering)"
broken wide_road 'component("Runner", "CharacterController")["RoadWidth"] = 6'
expect_refused wide_road "Runner: CharacterController.RoadWidth: must be within 2 to 5"
broken low_road 'component("Runner", "CharacterController")["RoadHeight"] = 1.5'
expect_refused low_road "Runner: CharacterController.RoadHeight: must be within 2 to 5"
broken no_characters 'component("CharacterManager", "CharacterManager")["Characters"] = []'
expect_refused no_characters "CharacterManager: CharacterManager.Characters: must list at least one character"
broken orbit_of_nothing 'del component("Road/Scenery/Beacon/Gem", "AutoRotater")["OrbitCenterTransform"]'
expect_refused orbit_of_nothing "Road/Scenery/Beacon/Gem: AutoRotater.OrbitCenterTransform: an orbiting rotater needs a centre"
broken camera_without_target 'del component("Main Camera", "Follower")["Target"]'
expect_refused camera_without_target \
  "Main Camera: Follower.Target: a follower that takes its offset from the target's start needs a target"
echo "runner refused data: ok"
