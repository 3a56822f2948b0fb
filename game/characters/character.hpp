// Character: one playable runner as the character selection lists it: its place
// in the list, its name (upper case), price and colour, and what becomes of it
// when it dies. Subclasses get the other object of every contact.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/contact_listener.hpp"
#include "game/data/character_manager.hpp"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace Halvane::Scripts::Characters {

class Character : public engine::Component, public engine::ContactListener {
public:
    int CharacterSequenceNumber = 0;
    std::string CharacterName;
    int Price = 0;
    engine::Color CharColor = engine::Color::White();

    void Awake() override;
    // Takes the character out of play.
    virtual void Disable();
    // Takes it out, then the game is over.
    virtual void Die();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    virtual void CollisionEnter(engine::SceneObject& /*other*/) {}
    virtual void CollisionExit(engine::SceneObject& /*other*/) {}
    virtual void TriggerEnter(engine::SceneObject& /*other*/) {}
    virtual void TriggerExit(engine::SceneObject& /*other*/) {}

    template <class B> static void Reflect(B& t) {
        t.Field("CharacterSequenceNumber", &Character::CharacterSequenceNumber);
        t.Field("CharacterName", &Character::CharacterName);
        t.Field("Price", &Character::Price);
        t.Field("CharColor", &Character::CharColor);
        t.Operation("Disable", &Character::Disable);
        t.Operation("Die", &Character::Die);
    }
};

}  // namespace Halvane::Scripts::Characters

namespace Halvane::Scripts::Managers {
// The character selection of the runner: which Character runs.
using CharacterManager = CharacterManagerOf<Characters::Character>;
}  // namespace Halvane::Scripts::Managers
