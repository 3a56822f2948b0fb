// PoolableObject: resolving its pool before the first frame, lifetimes in
// scaled time, measuring its size, and give-backs that come too late.
#include "game/framework/poolable_object.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/collider.hpp"
#include "engine/render/builtin_meshes.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/framework/pool_helper.hpp"
#include "tests/game/framework/pool_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Pooling::PoolableObject;
using pool_testing::PoolWorld;

namespace {

// Takes pooled copies through whole frames and checks when each one goes back. A template from
// MakePooled is turned into a pool by the PoolHelper registry, the pool hands out an active copy,
// and the copy returns through its own Destroy, its lifetime or the registry. A copy learns its
// pool only in its first frame, so tests run at least one frame before relying on Pool(). The size
// tests use no pool and switch an object off and on instead, because activation is what triggers
// measuring.
class PoolableObjectTest : public PoolWorld {
protected:
    // The values are set on the template before any copy exists, so copies start with them. A
    // lifetime of 0 means no timed return.
    SceneObject* MakePooled(const std::string& name, float lifeTime = 0.0f, const std::string& poolName = "") {
        SceneObject* original = MakeTemplate(name);
        auto* poolable = original->AddComponent<PoolableObject>();
        poolable->LifeTime = lifeTime;
        poolable->PoolName = poolName;
        return original;
    }
    // Dereferences without a check, so the object must carry a PoolableObject.
    static PoolableObject& Poolable(SceneObject* object) { return *object->GetComponent<PoolableObject>(); }
};

TEST_F(PoolableObjectTest, GivingBackWaitsUntilThePoolIsResolvedBeforeTheFirstFrame) {
    auto pool = PoolHelper::Instance()->GetPool(MakePooled("Gem"));
    SceneObject* copy = pool->Get();
    Poolable(copy).Destroy();
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(Poolable(copy).Pool(), nullptr);

    // One frame exactly: 1/60 s times 60 plus 0.5 is 1.5, which Run cuts to 1.
    Run(1.0f / 60.0f);
    EXPECT_EQ(Poolable(copy).Pool(), pool);
    Poolable(copy).Destroy();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(pool->IsFree(copy));
}

TEST_F(PoolableObjectTest, AGemAndCopiesMadeOutsideThePoolUseThePoolKeyedGem) {
    SceneObject* gem = MakePooled("Gem");
    SceneObject* placed = world.Instantiate(*gem);
    SceneObject* another = world.Instantiate(*gem);
    Run(1.0f / 60.0f);
    // Asked for only after the frame, so the two copies have already resolved a pool by themselves
    // and the template has to lead to that same one.
    auto pool = PoolHelper::Instance()->GetPool(gem);
    EXPECT_EQ(Poolable(placed).Pool(), pool);
    EXPECT_EQ(Poolable(another).Pool(), pool);
    EXPECT_EQ(PoolHelper::Instance()->PoolCount(), 1);

    Poolable(placed).Destroy();  // a placed copy joins the pool when given back
    EXPECT_EQ(pool->Get(), placed);
}

TEST_F(PoolableObjectTest, TemplatesWithOnePoolNameShareThePoolOfTheFirstToResolveIt) {
    // With no copies made up front, the later Get has to build one, and that shows which template
    // the pool uses.
    PoolHelper::Instance()->InitialObjectCount = 0;
    SceneObject* ruby = world.Instantiate(*MakePooled("Ruby", 0.0f, "Loot"));
    // Ruby gets its frame before Pearl exists, which makes Ruby the first to resolve the name.
    Run(1.0f / 60.0f);
    SceneObject* pearl = world.Instantiate(*MakePooled("Pearl", 0.0f, "Loot"));
    Run(1.0f / 60.0f);
    ASSERT_NE(Poolable(ruby).Pool(), nullptr);
    EXPECT_EQ(Poolable(ruby).Pool(), Poolable(pearl).Pool());

    SceneObject* made = Poolable(pearl).Pool()->Get();
    // The label travels with the copy, so it tells which template the copy was made from.
    EXPECT_EQ(made->GetComponent<testing_support::Recorder>()->label, "Ruby");
}

class PoolableLifeTimeScaleTest : public PoolableObjectTest, public ::testing::WithParamInterface<float> {};

TEST_P(PoolableLifeTimeScaleTest, ACopyGoesBackAfterItsLifeTimeOfScaledSeconds) {
    const float scale = GetParam();
    world.Time().timeScale = scale;
    auto pool = PoolHelper::Instance()->GetPool(MakePooled("Spark", 2.0f));
    SceneObject* copy = pool->Get();
    // Stops 0.05 s short of the end, then passes it by as much. At scale 0.5 the 2 s life takes 4
    // s of frames: 237 frames leave the copy active, and 6 more go past the 240 needed.
    Run(2.0f / scale - 0.05f);
    EXPECT_TRUE(copy->ActiveSelf());
    Run(0.1f);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(pool->IsFree(copy));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PoolableLifeTimeScaleTest, ::testing::Values(1.0f, 0.5f, 2.0f));

TEST_F(PoolableObjectTest, ACopyFreedEarlyAndHandedOutAgainCountsItsLifeFromTheNewActivation) {
    auto pool = PoolHelper::Instance()->GetPool(MakePooled("Spark", 2.0f));
    SceneObject* copy = pool->Get();
    Run(1.0f);
    pool->Free(copy);
    // The rest only means something if the same copy comes out again, so a different one ends the
    // test here.
    ASSERT_EQ(pool->Get(), copy);
    Run(1.5f);  // the first activation's give-back would have come by now
    EXPECT_TRUE(copy->ActiveSelf());
    // The second activation began at 1.0 s and ends at 3.0 s. The clock read 2.5 s after the
    // previous run and reads 3.1 s after this one.
    Run(0.6f);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pool->FreeCount(), 1);
}

TEST_F(PoolableObjectTest, FreePoolsCancelsThePendingGiveBack) {
    PoolHelper* registry = PoolHelper::Instance();
    auto pool = registry->GetPool(MakePooled("Spark", 2.0f));
    SceneObject* copy = pool->Get();
    Run(1.0f);
    registry->FreePools();
    // Cleared after FreePools because switching the copy off makes entries of its own. Anything
    // recorded from here on would come from the old lifetime, due at 2.0 s while the run reaches
    // 2.5 s.
    testing_support::Journal().clear();
    Run(1.5f);
    EXPECT_TRUE(testing_support::Journal().empty());
    EXPECT_EQ(pool->FreeCount(), 1);
    EXPECT_EQ(pool->Get(), copy);
}

TEST_F(PoolableObjectTest, AGiveBackAfterTheRegistryIsGoneDoesNothing) {
    PoolHelper* registry = PoolHelper::Instance();
    // The pool is not kept in a local, since a shared pointer held here could keep it alive after
    // the registry is destroyed.
    SceneObject* copy = registry->GetPool(MakePooled("Spark", 1.0f))->Get();
    // Half of the 1 s lifetime: long enough to resolve the pool, too short to be given back.
    Run(0.5f);
    ASSERT_NE(Poolable(copy).Pool(), nullptr);
    world.DestroyImmediate(registry->Object());

    Run(1.0f);  // the lifetime runs out with no pool to go back to
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(Poolable(copy).Pool(), nullptr);
    Poolable(copy).Destroy();
    EXPECT_TRUE(copy->ActiveSelf());
}

struct SizeCase {
    const char* name;
    bool collider;
    bool renderer;
    // Expected size in world units, with the object's scale of 2 included.
    glm::vec3 size;
};
// GoogleTest finds this overload by argument lookup and prints the case name in place of raw
// bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PoolableSizeTest : public PoolableObjectTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PoolableSizeTest, ActivationMeasuresTheColliderElseTheRendererElseKeepsTheLastSize) {
    const SizeCase& c = GetParam();
    SceneObject* object = world.CreateObject("Crate");
    // Kept inactive while components are added, so the first activation already sees the collider
    // and mesh.
    object->SetActive(false);
    object->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* poolable = object->AddComponent<PoolableObject>();
    // Scaled by 2, this box measures {2, 4, 6}, while the 3 x 1 x 1 mesh below measures {6, 2, 2}.
    // The different results show which one was used when both are present.
    if (c.collider) object->AddComponent<BoxCollider>()->size = {1, 2, 3};
    if (c.renderer) {
        object->AddComponent<MeshFilter>()->SetSharedMesh(
            BuiltinMeshes::Get(nlohmann::json::parse(R"({"shape": "Box", "size": [3, 1, 1]})")));
        object->AddComponent<MeshRenderer>();
    }
    object->SetActive(true);
    EXPECT_EQ(poolable->Size(), c.size);

    // Without either one, the size measured before stays.
    if (auto* collider = object->GetComponent<BoxCollider>()) world.DestroyImmediate(collider);
    if (auto* renderer = object->GetComponent<MeshRenderer>()) world.DestroyImmediate(renderer);
    // Removing the components measures nothing by itself; only a new activation runs the
    // measurement again.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(poolable->Size(), c.size);
}

// Each case name becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PoolableSizeTest,
    ::testing::Values(SizeCase{"Collider", true, false, {2, 4, 6}}, SizeCase{"Renderer", false, true, {6, 2, 2}},
                      SizeCase{"ColliderFirst", true, true, {2, 4, 6}}, SizeCase{"Neither", false, false, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
