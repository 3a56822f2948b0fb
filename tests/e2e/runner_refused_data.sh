# The runner stage with one value a player could never play on: no sensitivity to
# divide the drag by, a road wider than the controller allows, no characters to
# choose from, an orbit around nothing, a camera measuring its offset from no
# target, coins spawned on one spot, colliders of no size or less, followers
# chasing themselves, pools and lifetimes below nothing. Each copy of the real
# stage is refused before anything plays, with one line naming the file, the
# object and the field, and exit status 1.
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
# (The character list is the template both scenes use: the copy holds it written out.)
broken no_characters 'objects[objects.index(find("CharacterManager"))] = json.load(open(sys.argv[1].replace("scenes/Runner.json", "resources/Runner/Characters.json")))["objects"][0]
component("CharacterManager", "CharacterManager")["Characters"] = []'
expect_refused no_characters "CharacterManager: CharacterManager.Characters: must list at least one character"
broken orbit_of_nothing 'del component("Road/Scenery/Beacon/Gem", "AutoRotater")["OrbitCenterTransform"]'
expect_refused orbit_of_nothing "Road/Scenery/Beacon/Gem: AutoRotater.OrbitCenterTransform: an orbiting rotater needs a centre"
broken camera_without_target 'del component("Main Camera", "Follower")["Target"]'
expect_refused camera_without_target \
  "Main Camera: Follower.Target: a follower that takes its offset from the target's start needs a target"

# One case a line: NAME|PYTHON edit of the stage|the line after "FILE: ".
while IFS='|' read -r name edit line; do
  [ -n "$name" ] || continue
  broken "$name" "$edit"
  expect_refused "$name" "$line"
done <<'CASES'
coins_on_one_spot|component("SpawnRail/CoinsLeft", "Spawner")["MinimumGap"] = [0, 0, 0]|SpawnRail/CoinsLeft: Spawner.MinimumGap: a distance spawner's gap (z) must be at least 0.5 world units
coins_nearly_on_one_spot|component("SpawnRail/CoinsRight", "Spawner")["MinimumGap"] = [0, 0, 0.001]|SpawnRail/CoinsRight: Spawner.MinimumGap: a distance spawner's gap (z) must be at least 0.5 world units
gaps_backwards|component("SpawnRail/CoinsRight", "Spawner")["MaximumGap"] = [0, 0, -5]|SpawnRail/CoinsRight: Spawner.MaximumGap: must not be below MinimumGap (z)
spawn_waits_backwards|component("SpawnRail/Birds", "Spawner")["MaxSpawnTime"] = 1|SpawnRail/Birds: Spawner.MaxSpawnTime: must not be below MinSpawnTime
negative_spawn_wait|component("SpawnRail/Birds", "Spawner")["MinSpawnTime"] = -2|SpawnRail/Birds: Spawner.MinSpawnTime: must not be below 0 (seconds)
negative_initial_delay|component("SpawnRail/Birds", "Spawner")["InitialDelay"] = -1.5|SpawnRail/Birds: Spawner.InitialDelay: must not be below 0 (seconds)
negative_finish_line|component("Finish/Line", "BoxCollider")["size"] = [4.0, -1.6, 0.6]|Finish/Line: BoxCollider.size: must be above 0 on every axis (local units)
flat_road|component("Road/Section0", "BoxCollider")["size"] = [4.0, 0, 68.0]|Road/Section0: BoxCollider.size: must be above 0 on every axis (local units)
negative_coin|component("Templates/Coin", "SphereCollider")["radius"] = -0.45|Templates/Coin: SphereCollider.radius: must be above 0 (local units)
pointlike_coin|component("Templates/Coin", "SphereCollider")["radius"] = 0|Templates/Coin: SphereCollider.radius: must be above 0 (local units)
negative_capsule|find("Props/Crate1")["components"].append({"type": "CapsuleCollider", "isTrigger": True, "radius": -0.2})|Props/Crate1: CapsuleCollider.radius: must be above 0 (local units)
negative_capsule_height|find("Props/Crate1")["components"].append({"type": "CapsuleCollider", "isTrigger": True, "height": -1})|Props/Crate1: CapsuleCollider.height: must not be below 0 (local units)
capsule_along_no_axis|find("Props/Crate1")["components"].append({"type": "CapsuleCollider", "isTrigger": True, "direction": 3})|Props/Crate1: CapsuleCollider.direction: must be 0, 1 or 2 (local x, y or z)
rail_follows_itself|component("SpawnRail", "Follower")["Target"] = "SpawnRail"|SpawnRail: Follower.Target: a follower cannot follow its own object or one inside it
rail_follows_its_spawner|component("SpawnRail", "Follower")["Target"] = "SpawnRail/CoinsLeft"|SpawnRail: Follower.Target: a follower cannot follow its own object or one inside it
camera_and_rail_follow_each_other|component("Main Camera", "Follower")["Target"] = "SpawnRail"; component("SpawnRail", "Follower")["Target"] = "Main Camera"|Main Camera: Follower.Target: followers follow one another round in a loop
negative_leash|component("Main Camera", "Follower")["MaximumDistance"] = -1|Main Camera: Follower.MaximumDistance: must not be below 0 (world units)
negative_pool|component("PoolHelper", "PoolHelper")["InitialObjectCount"] = -1|PoolHelper: PoolHelper.InitialObjectCount: must be from 0 to 20000 (copies)
pool_of_a_million|component("PoolHelper", "PoolHelper")["InitialObjectCount"] = 1000000|PoolHelper: PoolHelper.InitialObjectCount: must be from 0 to 20000 (copies)
negative_pool_entry|component("SpawnRail/CoinsLeft", "Spawner")["Pools"][0]["InitialSize"] = -3|SpawnRail/CoinsLeft: Spawner.Pools[0].InitialSize: must be from 0 to 20000 (copies)
negative_lifetime|component("Templates/Bird", "PoolableObject")["LifeTime"] = -4.5|Templates/Bird: PoolableObject.LifeTime: must not be below 0 (seconds; 0 keeps the object until it is given back)
CASES
echo "runner refused data: ok"
