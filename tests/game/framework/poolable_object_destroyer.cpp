// PoolableObjectDestroyer: pooled objects that leave the volume go back to
// their pools; other objects are left alone; an exit that belongs to a
// copy's previous time in play does not send it back.
#include "game/framework/poolable_object_destroyer.hpp"

#include <gtest/gtest.h>

#include "engine/physics/physics_components.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/framework/pool_helper.hpp"
#include "tests/game/framework/pool_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Pooling::ObjectPool;
using Halvane::Scripts::Pooling::PoolableObject;
using pool_testing::PoolWorld;

namespace {

class PoolableObjectDestroyerTest : public PoolWorld {
protected:
    PoolableObjectDestroyerTest() {
        RegisterPhysicsComponents();
        world.AddSystem<PhysicsWorld>();
    }

    // A 10-unit volume around the origin that gives pooled objects back.
    SceneObject* MakeVolume(bool trigger) {
        SceneObject* volume = world.CreateObject("PlayArea");
        auto* box = volume->AddComponent<BoxCollider>();
        box->size = glm::vec3(10.0f);
        box->isTrigger = trigger;
        volume->AddComponent<PoolableObjectDestroyer>();
        return volume;
    }
    std::shared_ptr<ObjectPool> CoinPool(bool withBody = false) {
        SceneObject* coin = MakeTemplate("Coin");
        coin->AddComponent<SphereCollider>()->radius = 0.5f;
        if (withBody) coin->AddComponent<Rigidbody>()->useGravity = false;
        coin->AddComponent<PoolableObject>();
        return PoolHelper::Instance()->GetPool(coin);
    }
};

TEST_F(PoolableObjectDestroyerTest, APooledObjectLeavingTheVolumeGoesBackAndOthersStay) {
    MakeVolume(true);
    auto pool = CoinPool();
    SceneObject* coin = pool->Get({1, 0, 0});
    SceneObject* rock = world.CreateObject("Rock");
    rock->AddComponent<SphereCollider>();
    Run(0.1f);

    coin->GetTransform().SetPosition({20, 0, 0});
    rock->GetTransform().SetPosition({-20, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_TRUE(pool->IsFree(coin));
    EXPECT_TRUE(rock->ActiveSelf());
}

TEST_F(PoolableObjectDestroyerTest, AnObjectEndingAContactWithTheVolumeGoesBack) {
    MakeVolume(false);
    auto pool = CoinPool(true);
    SceneObject* coin = pool->Get({0, 5.4f, 0});
    Run(0.1f);
    coin->GetComponent<Rigidbody>()->SetVelocity({0, 20, 0});
    Run(0.5f);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_TRUE(pool->IsFree(coin));
}

struct ReuseCase {
    const char* name;
    glm::vec3 handedOutAt;
};
void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }

class PoolableDestroyerReuseTest : public PoolableObjectDestroyerTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(PoolableDestroyerReuseTest, ACopyFreedInsideAndHandedOutAgainStaysInPlay) {
    MakeVolume(true);
    auto pool = CoinPool();
    SceneObject* coin = pool->Get({1, 0, 0});
    Run(0.1f);

    // A new game starts: everything goes back and comes out again in the same frame.
    PoolHelper::Instance()->FreePools();
    ASSERT_EQ(pool->Get(GetParam().handedOutAt), coin);
    Run(0.1f);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_FALSE(pool->IsFree(coin));

    // It still goes back when it really leaves.
    coin->GetTransform().SetPosition({0, 0, 40});
    Run(0.1f);
    EXPECT_EQ(pool->IsFree(coin), GetParam().handedOutAt.x < 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Places, PoolableDestroyerReuseTest,
                         ::testing::Values(ReuseCase{"Outside", {30, 0, 0}}, ReuseCase{"Inside", {2, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolableObjectDestroyerTest, ACopyFreedInsideTheVolumeStaysFreeOnce) {
    MakeVolume(true);
    auto pool = CoinPool();
    SceneObject* coin = pool->Get({1, 0, 0});
    Run(0.1f);
    pool->Free(coin);
    Run(0.1f);
    EXPECT_EQ(pool->FreeCount(), 1);
    EXPECT_FALSE(coin->ActiveSelf());
}

TEST_F(PoolableObjectDestroyerTest, ACopyDestroyedInsideTheVolumeIsNotFreed) {
    MakeVolume(true);
    auto pool = CoinPool();
    SceneObject* coin = pool->Get({1, 0, 0});
    Run(0.1f);
    world.DestroyImmediate(coin);  // the volume hears the exit while the copy is being destroyed
    Run(0.1f);
    EXPECT_EQ(pool->FreeCount(), 0);
    EXPECT_NE(pool->Get(), nullptr);
}

}  // namespace
