// A world with physics, and a listener component that writes every physics
// callback it hears into the fixture's journal as "Label:enter Other".
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/contact_listener.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace physics_test {

class Listener : public engine::Component, public engine::ContactListener {
public:
    std::string label;
    std::vector<std::string>* journal = nullptr;
    std::function<void(Listener&, engine::Collider&)> onTriggerEnter;  // runs after the entry is written
    std::vector<engine::Collision> collisions;                         // copies; pointers only valid in the callback

    void OnTriggerEnter(engine::Collider& other) override {
        Write("enter", other);
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        collisions.push_back(collision);
        Write("hit", *collision.otherCollider);
    }
    void OnCollisionExit(const engine::Collision& collision) override { Write("unhit", *collision.otherCollider); }

private:
    void Write(const char* what, engine::Collider& other) {
        // Reading the other side's name proves it is whole when we are told.
        if (journal) journal->push_back(label + ":" + what + " " + other.Object()->Name());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the world: its teardown still ends overlaps
    engine::World world;
    engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>();

    // An object with a collider of type C and a listener labelled with the object's name.
    template <class C>
    C* Make(const std::string& name, glm::vec3 position, bool trigger = false, engine::Transform* parent = nullptr) {
        engine::SceneObject* object = world.CreateObject(name, parent);
        object->GetTransform().SetLocalPosition(position);
        C* collider = object->AddComponent<C>();
        collider->isTrigger = trigger;
        Listen(object);
        return collider;
    }
    Listener* Listen(engine::SceneObject* object) {
        auto* listener = object->AddComponent<Listener>();
        listener->label = object->Name();
        listener->journal = &journal;
        return listener;
    }
    // Frames of exactly one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(world.Time().fixedDeltaTime);
    }
    // The journal so far, sorted (the order of the two sides is not what these tests are about), then cleared.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(journal);
        std::sort(taken.begin(), taken.end());
        return taken;
    }
};

using Lines = std::vector<std::string>;

}  // namespace physics_test
