// PickableObject: a pickup on the road (a coin...). When a runner touches it, it
// shows its effect, plays its sound (the coin sound when it has none of its own)
// and goes back to its pool, or away when it has none.
#pragma once

#include "engine/audio/audio_clips.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/contact_listener.hpp"

namespace engine {
class Collider;
}

namespace Halvane::Scripts::PickableObjects {

class PickableObject : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<engine::SceneObject> PickEffect;  // template of an effect, optional
    engine::AudioClipPtr PickSoundFx;             // optional

    void OnTriggerEnter(engine::Collider& other) override;
    virtual void TriggerEnter(engine::SceneObject& other);

    template <class B> static void Reflect(B& t) {
        t.Field("PickEffect", &PickableObject::PickEffect);
        t.Field("PickSoundFx", &PickableObject::PickSoundFx);
    }
};

}  // namespace Halvane::Scripts::PickableObjects
