/*
 * Shows and hides a wearable item while keeping the body part beneath it in step: one is switched
 * on as the other goes off. Init must fill the Id and removal list before a wearer matches or
 * wears the item. The scene rule in CheckSkin guards what TakeSkinMaterial relies on, namely a
 * renderer on both sides and an existing skin slot.
 */
#include "game/wardrobe/cloth.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/transform.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "game/wardrobe/cloth_manager.hpp"

std::vector<BodyPart> Cloth::DefaultRemoveBodyParts(::BodyPart part) {
    // A costume clears everything but the cape; anything else clears only a costume.
    if (part == ::BodyPart::Special)
        return {::BodyPart::Hat, ::BodyPart::Face, ::BodyPart::Body, ::BodyPart::Legs, ::BodyPart::Feet, ::BodyPart::Special};
    return {::BodyPart::Special};
}

engine::MeshRenderer* Cloth::RendererOf(const engine::SceneObject& object) {
    if (auto* skinned = object.GetComponent<engine::SkinnedMeshRenderer>()) return skinned;
    return object.GetComponent<engine::MeshRenderer>();
}

void Cloth::Init() {
    if (Id.empty()) Id = Object()->Name();
    if (!RemoveBodyParts.empty()) return;  // an authored list stays as it is
    RemoveBodyParts = DefaultRemoveBodyParts(BodyPart);
}

void Cloth::SetIsActive(bool value) {
    if (value) {
        if (BodyEntity) {
            BodyEntity->SetActive(false);
            // A pickup copy is left out because its skin slot was blanked when it was made, and
            // the body's material would overwrite that.
            if (!IsPickupCopy()) TakeSkinMaterial();
        }
        Object()->SetActive(true);
    } else {
        if (BodyEntity) BodyEntity->SetActive(true);
        Object()->SetActive(false);
    }
    _isActive = value;
}

bool Cloth::IsPickupCopy() const {
    const ClothManager* spawner = ClothManager::Instance();
    return spawner && GetTransform().Parent() == &spawner->GetTransform();
}

void Cloth::TakeSkinMaterial() {
    engine::MeshRenderer* renderer = RendererOf(*Object());
    const engine::MeshRenderer* body = RendererOf(*BodyEntity);
    if (!renderer || !body) return;  // refused in scene files; only code can build an item like this
    std::vector<std::shared_ptr<engine::Material>> materials = renderer->SharedMaterials();
    const auto slot = static_cast<std::size_t>(SkinMaterialIndex);
    // Reached when the list is shorter than the slot: with one material and slot 2 it grows to
    // three, slot 1 gets the default material and slot 2 the skin.
    if (materials.size() <= slot) materials.resize(slot + 1, engine::Materials::Default());
    materials[slot] = body->GetSharedMaterial(0);
    renderer->SetSharedMaterials(std::move(materials));
}

engine::RuleBroken Cloth::CheckSkin() const {
    if (!BodyEntity) return {};
    if (!RendererOf(*BodyEntity))
        return {"BodyEntity", "\"" + BodyEntity->Name() + "\" has no renderer to take the skin from"};
    const engine::MeshRenderer* renderer = RendererOf(*Object());
    if (!renderer) return {"SkinMaterialIndex", "the item has no renderer to show the skin on"};
    // Three materials allow indexes 0 to 2; none still allows 0, which TakeSkinMaterial makes by
    // growing the list.
    const int slots = std::max(renderer->MaterialCount(), 1);  // a renderer without materials still has slot 0
    if (SkinMaterialIndex >= slots)
        return {"SkinMaterialIndex", "the item's renderer has " + std::to_string(slots) + " material slot" +
                                         (slots == 1 ? "" : "s")};
    return {};
}
