/*
 * Handles a runner touching a pickup. The physics callback passes the other object to the virtual
 * TriggerEnter, which a subclass can override; effect and sound come first, and removing the
 * pickup comes last.
 */
#include "game/characters/pickable_object.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/characters/character_controller.hpp"
#include "game/framework/poolable_object.hpp"

namespace Halvane::Scripts::PickableObjects {

void PickableObject::OnTriggerEnter(engine::Collider& other) { TriggerEnter(*other.Object()); }

void PickableObject::TriggerEnter(engine::SceneObject& other) {
    // Anything without a CharacterController passes through and leaves the pickup in place.
    if (!other.GetComponent<Characters::CharacterController>()) return;
    const engine::Transform& transform = GetTransform();
    if (const engine::SceneObject* effect = PickEffect.Get()) {
        GetWorld().Instantiate(*effect, transform.Position(), transform.Rotation());  // not pooled, not parented
    }
    // Without a sound manager the pickup is silent but is still removed below.
    if (SoundManager* sounds = SoundManager::Instance()) {
        if (PickSoundFx) sounds->PlaySound(std::make_shared<Sound>(PickSoundFx), false, true, 1.0f);
        else sounds->PlayCoinSound(false, true, 1.0f);
    }
    if (auto* poolable = GetComponent<Pooling::PoolableObject>()) poolable->Destroy();
    else Object()->SetActive(false);
}

}  // namespace Halvane::Scripts::PickableObjects
