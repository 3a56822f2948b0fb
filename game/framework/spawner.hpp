// Spawner: places copies of a pooled template into the world, on a random timer
// (Timed), at random gaps along z as the spawner advances (Distance), or only when
// asked (Custom). Each copy gets a random scale and world rotation within bounds.
// A distance spawner may ask for ground under its copies (GroundBelow): a place
// with no solid collider close below its middle and its sides is passed over,
// and the next try comes one more gap on, so no coin hangs over a hole.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_table.hpp"
#include "game/framework/pool_settings.hpp"

namespace Halvane::Scripts::Spawner {

enum class SpawnerType { Timed = 0, Distance = 1, Custom = 2 };
enum class PoolingMethod { OriginalOrder = 0, OriginalOrderSequential = 1, RandomBetweenObjects = 2, RandomPoolSizeBased = 3 };

class Spawner : public engine::Component {
public:
    SpawnerType Type = SpawnerType::Timed;
    bool OnlySpawnWhileGameInProgress = true;
    float InitialDelay = 0.0f;  // seconds of quiet after the spawner is made
    std::vector<PoolSettings> Pools;
    // Authored; with one entry there is nothing to choose.
    ::Halvane::Scripts::Spawner::PoolingMethod PoolingMethod = ::Halvane::Scripts::Spawner::PoolingMethod::RandomPoolSizeBased;
    bool CanPoolSameObjectTwice = true;
    glm::vec3 MinimumSize{1.0f};
    glm::vec3 MaximumSize{1.0f};
    bool PreserveRatio = true;  // one factor for all axes, from the x bounds
    glm::vec3 MinimumRotation{0.0f};  // world Euler degrees
    glm::vec3 MaximumRotation{0.0f};
    float MinSpawnTime = 0.5f;
    float MaxSpawnTime = 2.0f;
    glm::vec3 MinimumGap{1.0f};  // only z is used
    glm::vec3 MaximumGap{1.0f};
    bool CalculateObjectSize = false;  // gaps between the copies' edges instead of their centres
    // Distance: when above 0, a copy goes only where solid ground (a collider that is not a
    // trigger) lies within this many world units below its middle and below the points
    // GroundMargin before, behind and to either side of it; 0 places copies anywhere.
    float GroundBelow = 0.0f;
    float GroundMargin = 0.0f;  // world units around the middle that must have ground too

    bool _poolCountBiggerThan1() const { return Pools.size() > 1; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // A copy placed at the spawner's own position, or null when none could be taken.
    engine::SceneObject* Spawn();
    // A copy placed at `spawnPosition` (scaled, turned, active), or null.
    engine::SceneObject* Spawn(glm::vec3 spawnPosition);
    // Whether a copy may go at `place`: always without GroundBelow, else only over ground (see above).
    bool HasGroundAt(glm::vec3 place) const;
    // Forgets the last copy placed by distance, so the next check spawns at once.
    void ResetSpawner() { _lastSpawnedTransform = nullptr; }

    virtual void CheckDistanceSpawn();
    virtual void DistanceSpawn(glm::vec3 spawnPosition);
    virtual void TimeSpawn();

    float TimeUntilNextSpawn() const { return _timeUntilNextSpawn; }
    float TimeSinceLastSpawn() const { return _timeSinceLastSpawn; }
    float NextSpawnDistance() const { return _nextSpawnDistance; }
    engine::Transform* LastSpawned() const { return _lastSpawnedTransform.Get(); }

    template <class B> static void Reflect(B& t) {
        t.Field("Type", &Spawner::Type);
        t.Field("OnlySpawnWhileGameInProgress", &Spawner::OnlySpawnWhileGameInProgress);
        t.Field("InitialDelay", &Spawner::InitialDelay, NotNegative);
        t.Field("Pools", &Spawner::Pools);
        t.Field("PoolingMethod", &Spawner::PoolingMethod);
        t.Field("CanPoolSameObjectTwice", &Spawner::CanPoolSameObjectTwice);
        t.Field("MinimumSize", &Spawner::MinimumSize);
        t.Field("MaximumSize", &Spawner::MaximumSize);
        t.Field("PreserveRatio", &Spawner::PreserveRatio);
        t.Field("MinimumRotation", &Spawner::MinimumRotation);
        t.Field("MaximumRotation", &Spawner::MaximumRotation);
        t.Field("MinSpawnTime", &Spawner::MinSpawnTime, NotNegative);
        t.Field("MaxSpawnTime", &Spawner::MaxSpawnTime, NotNegative);
        t.Field("MinimumGap", &Spawner::MinimumGap);
        t.Field("MaximumGap", &Spawner::MaximumGap);
        t.Field("CalculateObjectSize", &Spawner::CalculateObjectSize);
        t.Field("GroundBelow", &Spawner::GroundBelow, NotNegativeDistance);
        t.Field("GroundMargin", &Spawner::GroundMargin, NotNegativeDistance);
        t.Operation("Spawn", &Spawner::SpawnHere);
        t.Operation("ResetSpawner", &Spawner::ResetSpawner);
        t.Rule([](const Spawner& s) { return s.BrokenTiming(); });
    }

    // Copies placed by distance closer than this (world units along z) stand on one another:
    // a coin is 0.9 across, so at this gap one overlaps no more than its next neighbours, and
    // the physics pairs grow with the copies instead of with their square. The shipped
    // spawners keep 3 to 12.
    static constexpr float kSmallestGap = 0.5f;
    // The gaps and waits a file gives that this spawner's type cannot work with (an empty reason if none).
    engine::RuleBroken BrokenTiming() const;

private:
    static const char* NotNegative(float seconds) { return seconds >= 0.0f ? "" : "must not be below 0 (seconds)"; }
    static const char* NotNegativeDistance(float units) {
        return units >= 0.0f ? "" : "must not be below 0 (world units)";
    }
    void SpawnHere() { Spawn(); }
    bool MayRunNow();
    engine::SceneObject* GetEntity();
    static glm::vec3 GetSize(const engine::SceneObject& copy);

    float _timeUntilNextSpawn = 0.0f;
    float _timeSinceLastSpawn = 0.0f;
    engine::Ref<engine::Transform> _lastSpawnedTransform;
    glm::vec3 _lastSpawnedSize{0.0f};
    float _nextSpawnDistance = 0.0f;
    float _startTime = 0.0f;
    bool _warnedNoGame = false;
};

}  // namespace Halvane::Scripts::Spawner
