/*
 * Builds one hidden pickup copy per item and later brings free copies into play. AddCloth copies
 * the look, adds the spin and trigger, and files the result in _clothes. SpawnCloth draws a
 * fitting copy at random, shows it, hangs a pooled spark on it and announces it through Placed. A
 * copy's IsActive flag is the record of its being taken: SpawnCloth sets it and FreeAll clears it,
 * so without FreeAll between rounds the free copies run out.
 */
#include "game/wardrobe/cloth_manager.hpp"

#include <string>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "game/framework/auto_rotater.hpp"
#include "game/framework/pool_helper.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/wardrobe/random_order.hpp"

namespace {

// World height a plain pickup floats at, whatever its marker's height.
constexpr float kFloatHeight = 1.3f;

// How far above a copy placed at its marker's height ("PA_", "CAPE_") the spark sits, by body part.
float SparkRaise(BodyPart part) {
    switch (part) {
        case BodyPart::Hat:
        case BodyPart::Face: return 1.8f;
        case BodyPart::Legs: return 0.5f;
        case BodyPart::Feet: return 0.1f;
        default: return 1.0f;
    }
}

// The marks count anywhere in the Id and are case-sensitive.
bool KeepsMarkerHeight(std::string_view id) {
    return id.find("PA_") != std::string_view::npos || id.find("CAPE_") != std::string_view::npos;
}

// The item's mesh and the renderer whose materials go with it: a skinned renderer's when it has a mesh.
struct Look {
    std::shared_ptr<engine::Mesh> mesh;
    const engine::MeshRenderer* renderer = nullptr;
};
Look LookOf(const engine::SceneObject& item) {
    const auto* filter = item.GetComponent<engine::MeshFilter>();
    Look look;
    if (filter) look.mesh = filter->SharedMesh();
    const auto* skinned = item.GetComponent<engine::SkinnedMeshRenderer>();
    look.renderer = skinned && skinned->SourceMesh() ? skinned : item.GetComponent<engine::MeshRenderer>();
    return look;
}

}  // namespace

void ClothManager::AddCloth(Cloth* cloth) {
    if (!cloth) return;
    // An item whose own Init never ran (a template never played) has no Id or list yet:
    // the copy takes the ones Init would give it.
    const std::string id = cloth->Id.empty() ? cloth->Object()->Name() : cloth->Id;
    // Comparing the settled id, not the raw field, keeps an item with an empty Id from being
    // copied twice.
    if (FindCopy(id)) return;
    engine::SceneObject* copy = GetWorld().CreateObject(id);
    if (!CopyLook(*cloth, *copy)) {
        engine::Log::Warning("\"" + id + "\" has no mesh; no pickup copy is made of it");
        // The object had to exist before CopyLook could fill it, so a failed copy is removed here
        // and does not reach _clothes.
        GetWorld().DestroyImmediate(copy);
        return;
    }
    auto* item = copy->AddComponent<Cloth>();
    item->Id = id;
    item->BodyPart = cloth->BodyPart;
    item->RemoveBodyParts = cloth->RemoveBodyParts.empty() ? Cloth::DefaultRemoveBodyParts(cloth->BodyPart)
                                                           : cloth->RemoveBodyParts;
    item->IsUnlocked = true;
    // Must come before BodyEntity is set. Hiding an item switches its body part back on, which
    // here would uncover a part that a worn item may be hiding.
    item->SetIsActive(false);
    item->BodyEntity = cloth->BodyEntity;
    item->SkinMaterialIndex = cloth->SkinMaterialIndex;

    auto* rotater = copy->AddComponent<Halvane::Scripts::Helpers::AutoRotater>();
    rotater->RotationSpeed = {0.0f, _rotationSpeed, 0.0f};
    AddTriggerBox(*copy);
    copy->SetLayer(engine::Layers::NameToLayer(Cloth::kLayer));
    // Cloth::IsPickupCopy tests for exactly this parent. A copy hung elsewhere would count as worn
    // and take the body's skin when shown.
    copy->GetTransform().SetParent(&GetTransform(), true);
    copy->SetName(id);
    _clothes.emplace_back(item);
}

bool ClothManager::CopyLook(const Cloth& source, engine::SceneObject& copy) const {
    const Look look = LookOf(*source.Object());
    if (!look.mesh) return false;
    copy.AddComponent<engine::MeshFilter>()->SetSharedMesh(look.mesh);
    auto* renderer = copy.AddComponent<engine::MeshRenderer>();
    if (look.renderer) renderer->SetSharedMaterials(look.renderer->SharedMaterials());
    // Follows the full material list, which would otherwise replace the blank. Without a
    // BodyEntity there is no skin slot, and the materials stay as copied.
    if (source.BodyEntity && _transparentMaterial) renderer->SetSharedMaterial(_transparentMaterial, source.SkinMaterialIndex);
    return true;
}

void ClothManager::AddTriggerBox(engine::SceneObject& copy) {
    auto* box = copy.AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // A box collider fits the mesh it is added to; the pickup's is then narrowed.
    const engine::Bounds bounds = copy.GetComponent<engine::MeshFilter>()->Bounds();
    box->center = bounds.center;
    box->size = bounds.Size() * glm::vec3(0.5f, 1.0f, 0.5f);
}

Cloth* ClothManager::FindCopy(std::string_view id) const {
    for (const engine::Ref<Cloth>& copy : _clothes)
        if (copy && copy->Id == id) return copy.Get();
    return nullptr;
}

void ClothManager::SpawnCloth(glm::vec3 position, std::optional<BodyPart> bodyPart, std::string_view clothId) {
    Cloth* copy = PickFreeCopy(bodyPart, clothId);
    if (!copy) return;
    copy->SetIsActive(true);
    engine::Transform& transform = copy->GetTransform();
    transform.SetPosition(position);
    AttachSpark(*copy);
    // For a marker at (2, 0.5, 4), a plain pickup moves to (2, 1.3, 4) and its spark goes along as
    // a child. A "PA_" item for the legs stays at 0.5, and only its spark is raised, to 1.0.
    if (!KeepsMarkerHeight(copy->Id)) {
        transform.SetPosition({position.x, kFloatHeight, position.z});
    } else if (engine::SceneObject* spark = copy->SparkParticle.Get()) {
        spark->GetTransform().SetPosition(position + glm::vec3(0.0f, SparkRaise(copy->BodyPart), 0.0f));
    }
    // Raised last, so a listener finds the copy shown and at its final place.
    Placed.Raise(GetWorld(), *copy);
}

Cloth* ClothManager::PickFreeCopy(std::optional<BodyPart> bodyPart, std::string_view clothId) const {
    std::vector<Cloth*> candidates;
    for (const engine::Ref<Cloth>& copy : _clothes) {
        if (!copy || copy->IsActive()) continue;
        if (bodyPart && copy->BodyPart != *bodyPart) continue;
        // Part of an Id is enough: "Red" fits "PA_RedCap". An empty clothId lets each Id through.
        if (!clothId.empty() && copy->Id.find(clothId) == std::string::npos) continue;
        candidates.push_back(copy.Get());
    }
    if (candidates.empty()) return nullptr;
    PutInRandomOrder(candidates);
    return candidates.front();
}

void ClothManager::AttachSpark(Cloth& copy) {
    PoolHelper* pools = PoolHelper::Instance();
    const std::shared_ptr<PoolHelper::ObjectPool> pool = pools ? pools->GetPool(_sparkParticle.Get()) : nullptr;
    engine::SceneObject* spark = pool ? pool->Get() : nullptr;
    if (!spark) return;  // refused in scene files; only code can leave the spark out
    spark->GetTransform().SetParent(&copy.GetTransform(), true);
    // The spark starts on the copy's origin; SpawnCloth then moves the copy or the spark, so this
    // must happen before its height step.
    spark->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    spark->SetActive(true);
    // The wearer later reads this reference to place the wear effect and to send the spark back to
    // its pool.
    copy.SparkParticle = spark;
}

void ClothManager::FreeAll() {
    // A consumed copy has its object hidden but its flag still set, so clearing the flag is what
    // lets PickFreeCopy draw it again.
    for (const engine::Ref<Cloth>& copy : _clothes)
        if (copy) copy->SetIsActive(false);
}

bool ClothManager::Holds(const engine::SceneObject& effect) const {
    for (const engine::Transform* t = &effect.GetTransform(); t; t = t->Parent())
        if (t == &GetTransform()) return true;
    return false;
}

engine::RuleBroken ClothManager::CheckEffects() const {
    // The spawner outlives every scene; an effect lying elsewhere would go with the first scene change.
    const std::string outlived = " must lie under the cloth spawner, which outlives the scene";
    // Presence is tested first because the next checks dereference the spark. The first broken
    // rule is the one reported.
    if (!_sparkParticle) return {"_sparkParticle", "a cloth spawner needs a spark for its pickups"};
    if (!_sparkParticle->GetComponent<Halvane::Scripts::Pooling::PoolableObject>())
        return {"_sparkParticle", "\"" + _sparkParticle->Name() + "\" needs a PoolableObject to go back to its pool"};
    if (!Holds(*_sparkParticle)) return {"_sparkParticle", "\"" + _sparkParticle->Name() + "\"" + outlived};
    if (!WearParticle) return {"WearParticle", "a cloth spawner needs an effect for putting items on"};
    if (!Holds(*WearParticle)) return {"WearParticle", "\"" + WearParticle->Name() + "\"" + outlived};
    return {};
}
