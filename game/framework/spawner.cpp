/*
 * Decides when and where the next copy goes, then takes it from the pool, scales, places, turns
 * and activates it. Update passes its gates first (game in progress, not Custom, delay over) and
 * then follows either the timer or the distance from the last copy. Both ways go through Spawn,
 * which returns null when the pool gives nothing. Distance spawning measures from the last copy,
 * so that copy's transform, its size and the gap after it belong together and are replaced
 * together, only after a success. Awake has to run before any spawn, since it prepares the pools.
 */
#include "game/framework/spawner.hpp"

#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/framework/game_progress.hpp"
#include "game/framework/poolable_object.hpp"

namespace Halvane::Scripts::Spawner {

namespace {
float GapBetween(glm::vec3 low, glm::vec3 high) { return engine::Random::Range(low.z, high.z); }
}  // namespace

void Spawner::Awake() {
    for (PoolSettings& entry : Pools) entry.Init();
    // The initial delay counts from here, not from the first Update.
    _startTime = static_cast<float>(engine::Time::time());
}

void Spawner::Start() {
    // Drawn here so that the first timed copy waits too; left at 0, it would come on the second
    // frame that gets past the gates.
    if (Type == SpawnerType::Timed) _timeUntilNextSpawn = engine::Random::Range(MinSpawnTime, MaxSpawnTime);
}

bool Spawner::MayRunNow() {
    if (!OnlySpawnWhileGameInProgress) return true;
    const std::optional<bool> playing = Managers::GameProgress::IsGameInProgress();
    if (!playing && !_warnedNoGame) {
        // Without a game manager there is no play to wait for: the spawner stays idle.
        engine::Log::Warning("Spawner waits for a game in progress, but the scene has no game manager", Object());
        _warnedNoGame = true;
    }
    return playing.value_or(false);
}

void Spawner::Update() {
    if (!MayRunNow()) return;
    if (Type == SpawnerType::Custom) return;  // (a disabled spawner gets no Update at all)
    // Returning here also leaves the timer untouched, so the first timed copy comes after the
    // delay plus its own random wait.
    if (InitialDelay > 0.0f && static_cast<float>(engine::Time::time()) - _startTime < InitialDelay) return;
    if (Type == SpawnerType::Distance) {
        CheckDistanceSpawn();
        return;
    }
    if (_timeSinceLastSpawn > _timeUntilNextSpawn) TimeSpawn();
    _timeSinceLastSpawn += engine::Time::deltaTime();  // the frame that spawns counts towards the next wait
}

void Spawner::TimeSpawn() {
    Spawn();
    _timeUntilNextSpawn = engine::Random::Range(MinSpawnTime, MaxSpawnTime);
    _timeSinceLastSpawn = 0.0f;  // restarts even when no copy could be taken
}

void Spawner::CheckDistanceSpawn() {
    const engine::Transform* last = _lastSpawnedTransform.Get();
    const glm::vec3 here = GetTransform().Position();
    // A last copy that is gone or switched off gives nothing to measure from, so the next one goes
    // to the spawner's own position.
    if (!last || !last->Object()->ActiveInHierarchy()) {
        DistanceSpawn(here);
        return;
    }
    // With the last copy at z 10, 2 deep, and a gap of 5, the spawner must pass 10 + 1 + 5 = 16
    // for edge gaps, or 15 for centre gaps.
    const float halfDepth = CalculateObjectSize ? _lastSpawnedSize.z * 0.5f : 0.0f;
    if (here.z > last->Position().z + halfDepth + _nextSpawnDistance) DistanceSpawn(here);
}

void Spawner::DistanceSpawn(glm::vec3 spawnPosition) {
    // Read before spawning: the copy taken may be the last one itself, back from its pool.
    const engine::Transform* last = _lastSpawnedTransform.Get();
    const bool hasLast = last && last->Object()->ActiveInHierarchy();
    const float lastZ = hasLast ? last->Position().z : 0.0f;
    // Where the copy will stand (a copy of edge-to-edge gaps taken as deep as the last one).
    glm::vec3 place = spawnPosition;
    if (hasLast) place.z = lastZ + _nextSpawnDistance + (CalculateObjectSize ? _lastSpawnedSize.z : 0.0f);
    // The ground is asked first, so a refused place takes nothing from the pool. In the example
    // above it is probed at 10 + 5 + 2 = 17.
    engine::SceneObject* copy = HasGroundAt(place) ? Spawn(spawnPosition) : nullptr;
    if (!copy) {
        // The last copy stays the reference: the next try comes one more gap on.
        _nextSpawnDistance += GapBetween(MinimumGap, MaximumGap);
        return;
    }
    const glm::vec3 size = GetSize(*copy);
    if (hasLast) {
        // The new depth is known only now, after Spawn has scaled and turned the copy. If it is 4,
        // the centre goes to 10 + 5 + 1 + 2 = 18: the near edge at 16 lies 5 beyond the last far
        // edge at 11. Starting from lastZ keeps the gap exact however far the spawner moved this
        // frame.
        const float offset = CalculateObjectSize ? _lastSpawnedSize.z * 0.5f + size.z * 0.5f : 0.0f;
        copy->GetTransform().SetPosition({spawnPosition.x, spawnPosition.y, lastZ + _nextSpawnDistance + offset});
    }
    _lastSpawnedSize = size;
    _nextSpawnDistance = GapBetween(MinimumGap, MaximumGap);
    _lastSpawnedTransform = &copy->GetTransform();
}

bool Spawner::HasGroundAt(glm::vec3 place) const {
    if (!(GroundBelow > 0.0f)) return true;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!physics) return true;  // a world without physics has no ground to ask about
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const float m = GroundMargin;
    // One miss refuses the place. At z 20 with a margin of 0.5, the rays along z start at 19.5 and
    // 20.5.
    for (const glm::vec3 side : {glm::vec3(0.0f), glm::vec3(m, 0.0f, 0.0f), glm::vec3(-m, 0.0f, 0.0f),
                                 glm::vec3(0.0f, 0.0f, m), glm::vec3(0.0f, 0.0f, -m)})
        if (!physics->RayCast(place + side, down, GroundBelow, engine::Layers::kAllLayers, false)) return false;
    return true;
}

engine::RuleBroken Spawner::BrokenTiming() const {
    static_assert(kSmallestGap == 0.5f, "the line below names the smallest gap");
    if (Type == SpawnerType::Distance) {
        // The negated comparison also refuses a NaN gap, which a plain "less than" would let
        // through.
        if (!(MinimumGap.z >= kSmallestGap))
            return {"MinimumGap", "a distance spawner's gap (z) must be at least 0.5 world units"};
        if (MaximumGap.z < MinimumGap.z) return {"MaximumGap", "must not be below MinimumGap (z)"};
    }
    if (Type == SpawnerType::Timed && MaxSpawnTime < MinSpawnTime)
        return {"MaxSpawnTime", "must not be below MinSpawnTime"};
    return {};
}

engine::SceneObject* Spawner::Spawn() { return Spawn(GetTransform().Position()); }

engine::SceneObject* Spawner::Spawn(glm::vec3 spawnPosition) {
    engine::SceneObject* copy = GetEntity();
    if (!copy) return nullptr;
    engine::Transform& transform = copy->GetTransform();
    if (PreserveRatio) {
        transform.SetLocalScale(glm::vec3(engine::Random::Range(MinimumSize.x, MaximumSize.x)));
    } else {
        const float x = engine::Random::Range(MinimumSize.x, MaximumSize.x);
        const float y = engine::Random::Range(MinimumSize.y, MaximumSize.y);
        const float z = engine::Random::Range(MinimumSize.z, MaximumSize.z);
        transform.SetLocalScale({x, y, z});
    }
    transform.SetPosition(spawnPosition);
    const float x = engine::Random::Range(MinimumRotation.x, MaximumRotation.x);
    const float y = engine::Random::Range(MinimumRotation.y, MaximumRotation.y);
    const float z = engine::Random::Range(MinimumRotation.z, MaximumRotation.z);
    transform.SetEulerAngles({x, y, z});
    // Activated last, so the copy already has its scale, place and turn when it becomes active.
    copy->SetActive(true);
    return copy;
}

engine::SceneObject* Spawner::GetEntity() {
    // Only a single entry is ever drawn from: no rule picks among several.
    return Pools.size() == 1 ? Pools.front().GetFromPool() : nullptr;
}

// The first match wins, in this order. With none of the three the depth is 0, and an edge gap then
// counts from the copy's centre.
glm::vec3 Spawner::GetSize(const engine::SceneObject& copy) {
    if (const auto* poolable = copy.GetComponent<Pooling::PoolableObject>()) return poolable->Size();
    if (const auto* collider = copy.GetComponent<engine::Collider>()) return collider->Bounds().Size();
    if (const auto* renderer = copy.GetComponent<engine::MeshRenderer>()) return renderer->Bounds().Size();
    return glm::vec3(0.0f);
}

}  // namespace Halvane::Scripts::Spawner
