// PoolableObjectDestroyer: a volume (a trigger, or a solid collider for
// contacts) that gives back every pooled object leaving it, such as pickups
// that scrolled out of the play area. Other objects are left alone.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/contact_listener.hpp"
#include "game/framework/poolable_object.hpp"

class PoolableObjectDestroyer : public engine::Component, public engine::ContactListener {
public:
    // Remembers a pooled object coming in, and in which of its times in play.
    void OnTriggerEnter(engine::Collider& other) override;
    // Gives the leaving object back, if it carries a PoolableObject.
    void OnTriggerExit(engine::Collider& other) override;
    // Remembers a pooled object that touches the volume.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Gives the object whose contact ended back, if it carries a PoolableObject.
    void OnCollisionExit(const engine::Collision& collision) override;
    // Forgets who is inside: the physics world reports them anew when this volume comes back.
    void OnDisable() override;

private:
    struct Visitor {
        engine::Ref<engine::Collider> collider;
        engine::Ref<Halvane::Scripts::Pooling::PoolableObject> pooled;
        int activation = 0;  // the pooled object's activation when it came in
    };
    void Entered(engine::Collider& other);
    void Left(engine::Collider& other);

    std::vector<Visitor> _inside;
};
