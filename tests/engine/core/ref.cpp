// Ref handles read as empty once their target is destroyed, and never answer for a newer object.
#include "engine/core/ref.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Checks that a handle follows the life of its target and not the pointer it was made from. Each
// test creates objects or components in a World, wraps them in Ref, destroys them and asks the
// handles again. DestroyImmediate empties handles at once, while Destroy leaves them full until
// Step has run the frame.
struct Thing : Component {};

TEST(Ref, EmptyAfterDestructionOfTheObjectOrTheComponent) {
    World world;
    SceneObject* object = world.CreateObject("A");
    Thing* thing = object->AddComponent<Thing>();
    Ref<SceneObject> objectRef(object);
    Ref<Thing> thingRef(thing);
    Ref<Component> baseRef = thingRef;
    Ref<Transform> transformRef(&object->GetTransform());
    EXPECT_EQ(thingRef.Get(), thing);
    EXPECT_EQ(baseRef.Get(), thing);

    world.DestroyImmediate(object);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(thingRef);
    EXPECT_FALSE(baseRef);
    EXPECT_FALSE(transformRef);
    EXPECT_TRUE(thingRef == nullptr);
}

TEST(Ref, ARemovedComponentReadsAsEmptyWhileItsObjectLives) {
    World world;
    SceneObject* object = world.CreateObject("A");
    Ref<Thing> ref(object->AddComponent<Thing>());
    world.Destroy(ref.Get());
    EXPECT_TRUE(ref);
    world.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Thing>(), nullptr);
}

TEST(Ref, AReusedSlotDoesNotRevive_AnOldHandle) {
    World world;
    std::vector<Ref<SceneObject>> old;
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = world.CreateObject("x");
        old.emplace_back(o);
        world.DestroyImmediate(o);
    }
    std::vector<SceneObject*> fresh;
    // The old handles are still held while fifty new objects are made, so a slot taken over by one
    // of these would show up as an old handle that reads as full.
    for (int i = 0; i < 50; ++i) fresh.push_back(world.CreateObject("y"));
    for (const auto& r : old) EXPECT_FALSE(r);
    EXPECT_EQ(Ref<SceneObject>(fresh[7]).Get(), fresh[7]);
}

}  // namespace
