// Cloth: a wearable item. The same component sits on the items hung under a
// wearer's body-part containers (at most one shown per body part), on the pickup
// copies the cloth spawner places in a stage, and on the items the shop lists.
// An item may cover a part of the wearer's bare body (BodyEntity): while the item
// is shown that part is hidden, and a worn item's skin slot takes the body's own
// material so the skin matches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "game/wardrobe/body_part.hpp"

namespace engine {
class MeshRenderer;
}

class Cloth : public engine::Component {
public:
    // The layer pickup copies sit on; a wearer puts on what it touches there.
    static constexpr const char* kLayer = "Cloth";

    std::string Id;  // identity; empty: the object's name, taken at Init
    ::BodyPart BodyPart = ::BodyPart::Hat;
    std::vector<::BodyPart> RemoveBodyParts;    // slots taken off when this is worn; empty: the default, at Init
    engine::Ref<engine::SceneObject> SparkParticle;  // the spark of a placed pickup copy; absent on worn items
    bool IsUnlocked = false;                    // set on pickup copies and unlocked shop items; read by nobody
    engine::Ref<engine::SceneObject> BodyEntity;     // optional: the wearer's bare-body part this item covers
    std::int32_t SkinMaterialIndex = 0;         // the item's material slot that shows skin

    // Whether the item is worn or shown; false at creation whatever its object's flag.
    bool IsActive() const { return _isActive; }
    // Shows (covering BodyEntity, giving a worn item the body's skin) or hides the item.
    // Not compared with the current state: showing twice repeats the skin step.
    void SetIsActive(bool value);

    // Fills an empty Id with the object's name and an empty removal list with the
    // default for the body part; safe to run any number of times.
    void Init();
    // The removal list of an item of `part` that was given none.
    static std::vector<::BodyPart> DefaultRemoveBodyParts(::BodyPart part);
    // The renderer the item is drawn with: its skinned mesh renderer, else its mesh renderer.
    static engine::MeshRenderer* RendererOf(const engine::SceneObject& object);

    void Awake() override { Init(); }

    template <class B> static void Reflect(B& t) {
        t.Field("Id", &Cloth::Id);
        t.Field("BodyPart", &Cloth::BodyPart);
        t.Field("RemoveBodyParts", &Cloth::RemoveBodyParts);
        t.Field("SparkParticle", &Cloth::SparkParticle);
        t.Field("IsUnlocked", &Cloth::IsUnlocked);
        t.Field("BodyEntity", &Cloth::BodyEntity);
        t.Field("SkinMaterialIndex", &Cloth::SkinMaterialIndex,
                [](std::int32_t index) { return index >= 0 ? "" : "must be 0 or more"; });
        t.Rule([](const Cloth& cloth) { return cloth.CheckSkin(); });
    }

private:
    // A covered body part needs a renderer whose material gives the skin, and the
    // item a renderer with the skin slot.
    engine::RuleBroken CheckSkin() const;
    // A worn item's skin slot takes BodyEntity's own material.
    void TakeSkinMaterial();
    // Whether the item hangs under the cloth spawner (a pickup copy) rather than on a wearer.
    bool IsPickupCopy() const;

    bool _isActive = false;
};
