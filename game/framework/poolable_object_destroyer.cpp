#include "game/framework/poolable_object_destroyer.hpp"

#include <algorithm>

#include "engine/physics/rigidbody.hpp"

using Halvane::Scripts::Pooling::PoolableObject;

namespace {

// The pooled object a collider belongs to: its own object's, else that of the body it is part of.
PoolableObject* PooledOwner(const engine::Collider& collider) {
    if (auto* pooled = collider.GetComponent<PoolableObject>()) return pooled;
    if (engine::Rigidbody* body = collider.AttachedBody()) return body->GetComponent<PoolableObject>();
    return nullptr;
}

}  // namespace

void PoolableObjectDestroyer::OnTriggerEnter(engine::Collider& other) { Entered(other); }
void PoolableObjectDestroyer::OnTriggerExit(engine::Collider& other) { Left(other); }

void PoolableObjectDestroyer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.otherCollider) Entered(*collision.otherCollider);
}

void PoolableObjectDestroyer::OnCollisionExit(const engine::Collision& collision) {
    if (collision.otherCollider) Left(*collision.otherCollider);
}

void PoolableObjectDestroyer::OnDisable() { _inside.clear(); }

void PoolableObjectDestroyer::Entered(engine::Collider& other) {
    std::erase_if(_inside, [&](const Visitor& v) { return !v.collider || !v.pooled || v.collider.Get() == &other; });
    if (PoolableObject* pooled = PooledOwner(other)) _inside.push_back({&other, pooled, pooled->Activations()});
}

void PoolableObjectDestroyer::Left(engine::Collider& other) {
    PoolableObject* pooled = PooledOwner(other);
    if (!pooled) return;
    auto it = std::find_if(_inside.begin(), _inside.end(), [&](const Visitor& v) { return v.collider.Get() == &other; });
    // An object freed inside the volume hears its exit only at the next physics step; if
    // it has been handed out again meanwhile, that exit belongs to its previous time in play.
    const bool earlierLife = it != _inside.end() && it->activation != pooled->Activations();
    if (it != _inside.end()) _inside.erase(it);
    if (!earlierLife) pooled->Destroy();
}
