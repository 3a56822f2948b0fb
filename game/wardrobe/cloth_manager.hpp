// ClothManager: the cloth spawner. It keeps one pickup copy of each item the
// player has unlocked (a mesh-only copy that turns on the spot, on layer "Cloth"
// with a trigger box) and places them in a stage with a spark. A wearer that
// touches a placed copy puts the matching item on and consumes the copy.
//
// One instance lives for the whole run (copies brought by reloads destroy
// themselves); its transform holds every pickup copy, so they live as long as it.
// A copy is free while its IsActive is false and placed while it is true: a
// consumed copy is hidden but stays placed until FreeAll.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/core/world_signal.hpp"
#include "engine/render/material.hpp"
#include "game/framework/persistent_singleton.hpp"
#include "game/wardrobe/body_part.hpp"
#include "game/wardrobe/cloth.hpp"

class ClothManager : public Halvane::Scripts::Managers::PersistentSingleton<ClothManager> {
public:
    float _rotationSpeed = 50.0f;                      // degrees per second about the vertical axis
    // Both effects are pooled, and kept under the spawner so that they live as long as it.
    engine::Ref<engine::SceneObject> _sparkParticle;    // template of the spark on a placed copy
    engine::Ref<engine::SceneObject> WearParticle;      // template of the effect where an item is put on
    std::shared_ptr<engine::Material> _transparentMaterial;  // blanks the skin slot of a copy

    // A copy was placed in the stage (after its spark is on).
    static inline engine::WorldSignal<Cloth&> Placed;

    // The live instance, or null when there is none (unlike Instance, makes none).
    static ClothManager* Existing() { return _instance.Get(); }

    // Makes a pickup copy of `cloth` unless one with its Id exists; an item with no
    // mesh to copy is refused with a warning.
    void AddCloth(Cloth* cloth);
    // Places one random free copy that fits (of `bodyPart` when given, with `clothId`
    // in its Id when not empty) at `position`, with a spark; nothing when none fits.
    void SpawnCloth(glm::vec3 position, std::optional<BodyPart> bodyPart = std::nullopt, std::string_view clothId = {});
    // Takes every copy out of play (their sparks are left where they are).
    void FreeAll();

    // The pickup copies, in creation order.
    const std::vector<engine::Ref<Cloth>>& Clothes() const { return _clothes; }

    template <class B> static void Reflect(B& t) {
        t.Field("_rotationSpeed", &ClothManager::_rotationSpeed);
        t.Field("_sparkParticle", &ClothManager::_sparkParticle);
        t.Field("WearParticle", &ClothManager::WearParticle);
        t.Field("_transparentMaterial", &ClothManager::_transparentMaterial);
        t.Rule([](const ClothManager& m) { return m.CheckEffects(); });
        t.Operation("FreeAll", &ClothManager::FreeAll);
    }

private:
    // Both effects must be there, under the spawner, and the spark must be able to go back to its pool.
    engine::RuleBroken CheckEffects() const;
    // Whether the object is the spawner's own or lies under it.
    bool Holds(const engine::SceneObject& effect) const;
    Cloth* FindCopy(std::string_view id) const;
    // The new copy's look: the item's mesh and materials, its skin slot blanked.
    bool CopyLook(const Cloth& source, engine::SceneObject& copy) const;
    // A trigger box over the mesh, half as wide and deep, so a pickup is touched, not brushed.
    static void AddTriggerBox(engine::SceneObject& copy);
    Cloth* PickFreeCopy(std::optional<BodyPart> bodyPart, std::string_view clothId) const;
    void AttachSpark(Cloth& copy);

    std::vector<engine::Ref<Cloth>> _clothes;
};
