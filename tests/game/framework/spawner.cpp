// The spawner: timed, distance and custom spawning, the pause outside play and
// during the initial delay, gaps between centres or edges, ground asked for under
// the copies, copies back from their pool, random scale and rotation, and pools
// that run dry.
#include "game/framework/spawner.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/app/engine_components.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "game/framework/game_progress.hpp"
#include "tests/game/framework/pool_test_support.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;
using Halvane::Scripts::Spawner::PoolSettings;
using Halvane::Scripts::Spawner::Spawner;
using Halvane::Scripts::Spawner::SpawnerType;

namespace {

// Stands in for the game manager: says whether the game is being played.
struct PlayReporter : Component {
    bool playing = true;
    void Awake() override {
        Halvane::Scripts::Managers::GameProgress::SetReporter(*this, [this] { return playing; });
    }
};

class SpawnerTest : public pool_testing::PoolWorld {
protected:
    SpawnerTest() {
        engine::RegisterEngineComponents();  // the copies' colliders come along
        testing_support::SetUpTestWorld(world);
        reporter = world.CreateObject("GameManager")->AddComponent<PlayReporter>();
    }

    // A spawner of one entry whose template is a box `depth` deep.
    Spawner* Make(SpawnerType type, bool canExpand = true, float depth = 1.0f) {
        SceneObject* original = MakeTemplate("Coin");
        original->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, depth};
        SceneObject* object = world.CreateObject("Spawner");
        object->SetActive(false);  // fields first, then Awake
        Spawner* spawner = object->AddComponent<Spawner>();
        spawner->Type = type;
        PoolSettings entry;
        entry.EntityToPool = original;
        entry.PoolCanExpand = canExpand;
        spawner->Pools.push_back(entry);
        configure(*spawner);
        object->SetActive(true);
        _made = Count("Coin:OnEnable");  // the pool's own start-up copies wake once as they are made
        return spawner;
    }
    // Copies taken out by spawning since the spawner was made.
    int Woken() const { return Count("Coin:OnEnable") - _made; }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }

    PlayReporter* reporter = nullptr;
    std::function<void(Spawner&)> configure = [](Spawner&) {};
    int _made = 0;
};

TEST_F(SpawnerTest, ATimedSpawnerSpawnsOnTheFirstFrameBeyondItsWaitAndCountsThatFrameTowardsTheNext) {
    configure = [](Spawner& s) { s.MinSpawnTime = s.MaxSpawnTime = 1.0f; };
    Spawner* spawner = Make(SpawnerType::Timed);
    Frames(5, 0.25f);  // accumulated 1.0 after the fifth frame: not beyond 1 yet
    EXPECT_EQ(Woken(), 0);
    Frames(1, 0.25f);
    EXPECT_EQ(Woken(), 1);
    EXPECT_EQ(spawner->TimeSinceLastSpawn(), 0.25f);
    Frames(4, 0.25f);
    EXPECT_EQ(Woken(), 1);
    Frames(1, 0.25f);
    EXPECT_EQ(Woken(), 2);
}

TEST_F(SpawnerTest, NothingRunsDuringTheInitialDelayOrOutsidePlay) {
    configure = [](Spawner& s) {
        s.InitialDelay = 3.0f;
        s.MinSpawnTime = s.MaxSpawnTime = 0.1f;
    };
    Spawner* spawner = Make(SpawnerType::Timed);
    Frames(11, 0.25f);
    EXPECT_EQ(Woken(), 0);
    EXPECT_EQ(spawner->TimeSinceLastSpawn(), 0.0f) << "the timer waits too";
    Frames(2, 0.25f);  // the wait counts from 3 s: the first frame beyond 0.1 of it spawns
    EXPECT_EQ(Woken(), 1);

    reporter->playing = false;  // back on the start screen
    const float since = spawner->TimeSinceLastSpawn();
    Frames(20, 0.25f);
    EXPECT_EQ(Woken(), 1);
    EXPECT_EQ(spawner->TimeSinceLastSpawn(), since);
}

TEST_F(SpawnerTest, WithoutAGameManagerASpawnerThatWaitsForPlayStaysIdleAndSaysSoOnce) {
    world.DestroyImmediate(reporter->Object());
    LogCapture log;
    Make(SpawnerType::Timed);
    Frames(30, 0.25f);
    EXPECT_EQ(Woken(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Spawner waits for a game in progress, but the scene has no game manager"), 1);
}

TEST_F(SpawnerTest, ACustomSpawnerOnlyPlacesACopyWhenAsked) {
    Spawner* spawner = Make(SpawnerType::Custom);
    spawner->GetTransform().SetPosition({2, 3, 4});
    Frames(20, 0.25f);
    EXPECT_EQ(Woken(), 0);
    SceneObject* copy = spawner->Spawn();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(2, 3, 4));
    EXPECT_EQ(Woken(), 1);
}

struct GapCase {
    const char* name;
    bool edges;            // CalculateObjectSize
    float depth;           // of every copy
    float expectedSecond;  // z of the second copy, the first being at 0
    float waitsUntil;      // the spawner's z beyond which the third comes
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class SpawnerGapTest : public SpawnerTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(SpawnerGapTest, ADistanceSpawnerKeepsItsGapBehindTheLastCopy) {
    const GapCase& c = GetParam();
    configure = [&](Spawner& s) {
        s.MinimumGap = s.MaximumGap = {0, 0, 3.0f};
        s.CalculateObjectSize = c.edges;
    };
    Spawner* spawner = Make(SpawnerType::Distance, true, c.depth);
    spawner->GetTransform().SetPosition({1, 2, 0});
    Frames(1, 0.02f);
    ASSERT_EQ(Woken(), 1) << "no copy yet: one at once";
    EXPECT_EQ(spawner->LastSpawned()->Position(), glm::vec3(1, 2, 0));

    spawner->GetTransform().SetPosition({-1, 0.5f, 3.0f + c.depth * 0.5f * c.edges});  // exactly at the gap: not beyond
    Frames(1, 0.02f);
    EXPECT_EQ(Woken(), 1);
    spawner->GetTransform().SetPosition({-1, 0.5f, 3.0f + c.depth * 0.5f * c.edges + 0.01f});
    Frames(1, 0.02f);
    ASSERT_EQ(Woken(), 2);
    EXPECT_EQ(spawner->LastSpawned()->Position(), glm::vec3(-1, 0.5f, c.expectedSecond)) << "at the spawner's x and y";

    spawner->GetTransform().SetPosition({0, 0, c.waitsUntil});
    Frames(1, 0.02f);
    EXPECT_EQ(Woken(), 2);
    spawner->GetTransform().SetPosition({0, 0, c.waitsUntil + 0.01f});
    Frames(1, 0.02f);
    EXPECT_EQ(Woken(), 3);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SpawnerGapTest,
                         ::testing::Values(GapCase{"Centres", false, 2.0f, 3.0f, 6.0f},
                                           // 2 deep then 2 deep: 0 + 3 + 1 + 1; then 5 + 1 + 3.
                                           GapCase{"Edges", true, 2.0f, 5.0f, 9.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A distance spawner asking for ground lays no copy over a hole: a road of two stretches
// with a hole between them (z 10 to 16) gets copies along both stretches, none whose middle
// or footprint (0.45 around it) hangs over the hole, and the copies go on after it.
TEST_F(SpawnerTest, ADistanceSpawnerAskingForGroundPassesOverTheHolesInIt) {
    for (const auto& [z, depth] : {std::pair{2.5f, 15.0f}, std::pair{28.0f, 24.0f}}) {
        SceneObject* ground = world.CreateObject("Road");
        ground->GetTransform().SetPosition({0.0f, -0.25f, z});
        ground->AddComponent<BoxCollider>()->size = {4.0f, 0.5f, depth};
    }
    configure = [](Spawner& s) {
        s.MinimumGap = s.MaximumGap = {0, 0, 1.0f};
        s.GroundBelow = 1.5f;
        s.GroundMargin = 0.45f;
    };
    Spawner* spawner = Make(SpawnerType::Distance);
    spawner->Pools.front().EntityToPool->GetComponent<BoxCollider>()->isTrigger = true;  // no ground themselves
    std::vector<float> laid;
    for (float z = 0.0f; z <= 38.0f; z += 0.1f) {
        spawner->GetTransform().SetPosition({1.0f, 0.7f, z});
        Frames(1, 0.02f);
        const Transform* last = spawner->LastSpawned();
        if (last && (laid.empty() || laid.back() != last->Position().z)) laid.push_back(last->Position().z);
    }
    ASSERT_FALSE(laid.empty());
    int before = 0, after = 0;
    for (float z : laid) {
        EXPECT_FALSE(z > 10.0f - 0.45f && z < 16.0f + 0.45f) << "a copy at z " << z << " hangs over the hole";
        before += z < 10.0f;
        after += z > 16.0f;
    }
    EXPECT_GE(before, 8) << "the first stretch got too few";
    EXPECT_GE(after, 15) << "nothing, or too little, after the hole";
}

TEST_F(SpawnerTest, WhenTheLastCopyWentBackToItsPoolTheNextOneComesAtOnceWhereTheSpawnerIs) {
    configure = [](Spawner& s) { s.MinimumGap = s.MaximumGap = {0, 0, 3.0f}; };
    Spawner* spawner = Make(SpawnerType::Distance, false);  // one copy only: the same one comes back
    Frames(1, 0.02f);
    Transform* first = spawner->LastSpawned();
    ASSERT_NE(first, nullptr);
    spawner->Pools.front().Pool()->Free(first->Object());
    spawner->GetTransform().SetPosition({0, 0, 1});
    Frames(1, 0.02f);
    ASSERT_EQ(Woken(), 2);
    EXPECT_EQ(spawner->LastSpawned()->Position(), glm::vec3(0, 0, 1));
}

TEST_F(SpawnerTest, APoolThatRunsDryRestartsTheTimerOrWidensTheGap) {
    configure = [](Spawner& s) {
        s.MinSpawnTime = s.MaxSpawnTime = 0.1f;
        s.MinimumGap = s.MaximumGap = {0, 0, 3.0f};
    };
    Spawner* timed = Make(SpawnerType::Timed, false);
    Frames(2, 0.25f);
    ASSERT_EQ(Woken(), 1);
    Frames(1, 0.25f);  // the one copy is out: nothing to take, the timer starts over anyway
    EXPECT_EQ(Woken(), 1);
    EXPECT_EQ(timed->TimeSinceLastSpawn(), 0.25f);

    Spawner* distance = Make(SpawnerType::Distance, false);  // a template of its own, one copy
    Frames(1, 0.02f);
    distance->GetTransform().SetPosition({0, 0, 3.5f});
    for (PoolSettings& entry : distance->Pools) ASSERT_EQ(entry.GetFromPool(), nullptr) << "its copy is out";
    Frames(1, 0.02f);
    EXPECT_EQ(distance->NextSpawnDistance(), 6.0f) << "one more gap before the next try";
}

TEST_F(SpawnerTest, CopiesGetAUniformScaleFromTheXBoundsAndNoTurnWithinZeroBounds) {
    configure = [](Spawner& s) {
        s.MinimumSize = {1, 7, 7};
        s.MaximumSize = {2, 9, 9};
    };
    Spawner* spawner = Make(SpawnerType::Custom);
    for (int i = 0; i < 20; ++i) {
        SceneObject* copy = spawner->Spawn();
        const glm::vec3 scale = copy->GetTransform().LocalScale();
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, scale.x);
        EXPECT_GE(scale.x, 1.0f);
        EXPECT_LE(scale.x, 2.0f);
        EXPECT_EQ(copy->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    }
}

}  // namespace
