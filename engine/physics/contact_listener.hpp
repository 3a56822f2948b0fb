// ContactListener: what a component derives from, next to Component (or Behaviour),
// to hear its object's overlaps and contacts. The physics world tells every active
// and enabled listener on the colliders' objects and their bodies' objects, once
// per start and end (see physics_world.hpp); components that are not listeners
// are passed over.
#pragma once

#include "engine/physics/collision.hpp"

namespace engine {

class Collider;

class ContactListener {
public:
    virtual ~ContactListener() = default;

    // A trigger overlap with `other` started / ended.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // A contact between solid colliders started / ended.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    ContactListener() = default;
    ContactListener(const ContactListener&) = default;
    ContactListener& operator=(const ContactListener&) = default;
};

}  // namespace engine
