// PoolSettings: a spawner's template entry, its shared pool and its expansion rule.
#include "game/framework/pool_settings.hpp"

#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/scene_file.hpp"
#include "game/framework/pool_helper.hpp"
#include "tests/game/framework/pool_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Spawner::PoolSettings;
using pool_testing::PoolWorld;

namespace {

// Holds entries the way a spawner does, to read them from scene data.
class SettingsHolder : public Component {
public:
    // Entries sit in a reflected vector, so scene loading and Instantiate both reach them through
    // the key given in Reflect.
    std::vector<PoolSettings> Pools;
    template <class B> static void Reflect(B& t) { t.Field("Pools", &SettingsHolder::Pools); }
};

// The PoolWorld base registers the framework's components before this constructor adds the holder,
// under the type name that the scene data below uses.
class PoolSettingsTest : public PoolWorld {
protected:
    PoolSettingsTest() { ComponentRegistry::Shared().Register<SettingsHolder>("PoolSettingsHolder"); }
    // InitialSize keeps its default and no pool is resolved here; that happens on the first Init
    // or GetFromPool.
    PoolSettings Entry(SceneObject* entity, bool canExpand) {
        PoolSettings settings;
        settings.EntityToPool = entity;
        settings.PoolCanExpand = canExpand;
        return settings;
    }
};

TEST_F(PoolSettingsTest, AnEntryThatMayNotExpandHandsOutItsOneCopyOnlyWhileItIsFree) {
    // Relies on the registry's own starting count giving the pool exactly one copy; with more, the
    // second request would not come back null.
    PoolSettings settings = Entry(MakeTemplate("Coin"), false);
    SceneObject* copy = settings.GetFromPool();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(settings.GetFromPool(), nullptr);

    // The copy goes back through the pool itself, since the entry only hands copies out.
    settings.Pool()->Free(copy);
    EXPECT_EQ(settings.GetFromPool(), copy);
}

TEST_F(PoolSettingsTest, AnEntryThatMayExpandMakesCopiesWhenNoneIsFree) {
    PoolSettings settings = Entry(MakeTemplate("Coin"), true);
    // A set drops repeats, so three entries mean three different copies. Null would count as one
    // of them, hence the separate check.
    std::set<SceneObject*> copies;
    for (int i = 0; i < 3; ++i) copies.insert(settings.GetFromPool());
    EXPECT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies.count(nullptr), 0u);
}

TEST_F(PoolSettingsTest, EntriesOfOneTemplateShareOnePoolSizedByTheRegistryAndResolveOnce) {
    // Must be set before the first Init, which creates the pool. Two free copies then show that
    // neither entry's own size, 5 or 9, was used.
    PoolHelper::Instance()->InitialObjectCount = 2;
    SceneObject* coin = MakeTemplate("Coin");
    PoolSettings first = Entry(coin, true);
    first.InitialSize = 5;
    PoolSettings second = Entry(coin, true);
    second.InitialSize = 9;
    first.Init();
    second.Init();
    ASSERT_NE(first.Pool(), nullptr);
    EXPECT_EQ(first.Pool(), second.Pool());
    EXPECT_EQ(first.Pool()->FreeCount(), 2);

    // Once an entry holds a pool, a later Init keeps it, even though the template has been swapped
    // for another.
    const auto resolved = first.Pool();
    first.EntityToPool = MakeTemplate("Spark");
    first.Init();
    EXPECT_EQ(first.Pool(), resolved);
}

TEST_F(PoolSettingsTest, AnEntryWithoutATemplateSpawnsNothingAndMakesNoPool) {
    PoolSettings settings;
    EXPECT_EQ(settings.GetFromPool(), nullptr);
    EXPECT_EQ(settings.Pool(), nullptr);
    // Searches the world instead of calling Instance(), which supplies a registry on demand and
    // would spoil the check.
    EXPECT_EQ(world.FindFirstObjectOfType<PoolHelper>(), nullptr);
}

TEST_F(PoolSettingsTest, SceneDataSetsEveryAuthoredFieldAndCopiesKeepThem) {
    // Coin comes after the spawner that names it, so references must resolve across the whole
    // document. The second entry sets only a null template, which leaves PoolCanExpand at its
    // default of true.
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Spawner", "components": [{"type": "PoolSettingsHolder", "Pools": [
        {"EntityToPool": "Coin", "InitialSize": 3, "PoolCanExpand": false}, {"EntityToPool": null}]}]},
      {"name": "Coin", "active": false}
    ]})");
    FileLoadResult loaded = LoadDocumentAsTemplates(world, scene, "spawner.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    world.PromoteTemplates(loaded.roots);
    auto* holder = world.Find("Spawner")->GetComponent<SettingsHolder>();
    ASSERT_EQ(holder->Pools.size(), 2u);
    EXPECT_EQ(holder->Pools[0].EntityToPool->Name(), "Coin");
    EXPECT_EQ(holder->Pools[0].InitialSize, 3);
    EXPECT_FALSE(holder->Pools[0].PoolCanExpand);
    EXPECT_FALSE(holder->Pools[1].EntityToPool);
    EXPECT_TRUE(holder->Pools[1].PoolCanExpand);

    // The original resolves its pool before it is copied. The copy still refers to the same Coin
    // template, not a clone of it, so its own Init arrives at the same shared pool.
    holder->Pools[0].Init();
    SceneObject* copy = world.Instantiate(*holder->Object());
    auto* copied = copy->GetComponent<SettingsHolder>();
    EXPECT_FALSE(copied->Pools[0].PoolCanExpand);
    EXPECT_EQ(copied->Pools[0].EntityToPool.Get(), holder->Pools[0].EntityToPool.Get());
    copied->Pools[0].Init();
    EXPECT_EQ(copied->Pools[0].Pool(), holder->Pools[0].Pool());
}

}  // namespace
