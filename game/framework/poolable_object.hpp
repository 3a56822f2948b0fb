// PoolableObject: on a pooled template. It measures the object each time it is
// activated, can give the object back to its pool a while after each
// activation, and knows its pool (resolved before its first frame).
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "game/framework/object_pool.hpp"

namespace Halvane::Scripts::Pooling {

class PoolableObject : public engine::Component {
public:
    float LifeTime = 0.0f;  // seconds of scaled time after each activation before it gives itself back; 0: never
    // The world-space extent (width, height, depth, world units) measured at the last activation.
    glm::vec3 Size() const { return _size; }
    std::string PoolName;  // explicit pool key; empty: derived from the object's name

    // Gives this object back to its pool; nothing before the pool is resolved
    // (before the object's first frame) or once the registry is gone.
    virtual void Destroy();
    // Measures Size (collider bounds, else renderer bounds) and schedules the LifeTime give-back.
    void OnEnable() override;
    // Cancels the pending give-back, so a copy returned early is not returned again later.
    void OnDisable() override;
    // Resolves the pool through the registry, once.
    void Start() override;

    // The resolved pool; null before the first frame or once the registry is gone.
    std::shared_ptr<ObjectPool> Pool() const { return _objectPool.lock(); }
    // How many times this component has been activated (tells one time in play from the next).
    int Activations() const { return _activations; }

    template <class B> static void Reflect(B& t) {
        t.Field("LifeTime", &PoolableObject::LifeTime, [](float seconds) {
            return seconds >= 0.0f ? "" : "must not be below 0 (seconds; 0 keeps the object until it is given back)";
        });
        t.Field("PoolName", &PoolableObject::PoolName);
        t.Operation("Destroy", &PoolableObject::Destroy);
    }

private:
    glm::vec3 _size{0.0f};
    std::weak_ptr<ObjectPool> _objectPool;
    int _activations = 0;
};

}  // namespace Halvane::Scripts::Pooling
