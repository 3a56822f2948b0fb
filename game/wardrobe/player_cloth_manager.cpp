/*
 * Dresses a wearer by switching on items that already hang in its containers; a touched pickup
 * only names which one. Init collects the items into one list per slot plus _allClothes, and the
 * wearing methods build these on first use. A pickup goes from OnTriggerEnter to the public
 * WearCloth, which walks the affected slots and lets the private overload clear each and show the
 * match. Random outfits take the same path with shop set, so nothing is consumed.
 */
#include "game/wardrobe/player_cloth_manager.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/layers.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/framework/pool_helper.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "game/wardrobe/random_order.hpp"

namespace {

// Draws of WearRandomClothes: a whole outfit, or one item of the part asked for.
constexpr std::size_t kOutfitDraws = 6;

const char* ContainerField(BodyPart part) {
    switch (part) {
        case BodyPart::Hat: return "_hatContainer";
        case BodyPart::Face: return "_faceContainer";
        case BodyPart::Body: return "_bodyContainer";
        case BodyPart::Cape: return "_capeContainer";
        case BodyPart::Legs: return "_legsContainer";
        case BodyPart::Feet: return "_feetContainer";
        case BodyPart::Special: break;
    }
    return "_specialContainer";
}

const char* PartName(BodyPart part) {
    constexpr const char* kNames[] = {"Hat", "Face", "Body", "Cape", "Legs", "Feet", "Special"};
    // The names are indexed by BodyPart's value, Hat 0 to Special 6, so their order must follow
    // the enum.
    return kNames[static_cast<int>(part)];
}

// The Id an item will have once initialised.
std::string IdOf(const Cloth& cloth) { return cloth.Id.empty() ? cloth.Object()->Name() : cloth.Id; }

// Either name will do: an item with Id "h1" on the object "RedHat" answers to both "h1" and
// "RedHat".
bool Matches(const Cloth& own, const std::string& id) { return own.Id == id || own.Object()->Name() == id; }

}  // namespace

const engine::Ref<engine::Transform>& PlayerClothManager::ContainerOf(BodyPart part) const {
    switch (part) {
        case BodyPart::Hat: return _hatContainer;
        case BodyPart::Face: return _faceContainer;
        case BodyPart::Body: return _bodyContainer;
        case BodyPart::Cape: return _capeContainer;
        case BodyPart::Legs: return _legsContainer;
        case BodyPart::Feet: return _feetContainer;
        case BodyPart::Special: break;
    }
    return _specialContainer;
}

std::vector<engine::Ref<Cloth>>& PlayerClothManager::MutableListOf(BodyPart part) {
    switch (part) {
        case BodyPart::Hat: return _hatList;
        case BodyPart::Face: return _faceList;
        case BodyPart::Body: return _bodyList;
        case BodyPart::Cape: return _capeList;
        case BodyPart::Legs: return _legList;
        case BodyPart::Feet: return _feetList;
        case BodyPart::Special: break;
    }
    return _specialList;
}

const std::vector<engine::Ref<Cloth>>& PlayerClothManager::ListOf(BodyPart part) const {
    return const_cast<PlayerClothManager*>(this)->MutableListOf(part);
}

// Does not build the lists, so before Init has run the answer is false for each slot.
bool PlayerClothManager::HasCloth(BodyPart part) const {
    const std::vector<engine::Ref<Cloth>>& list = ListOf(part);
    return std::any_of(list.begin(), list.end(), [](const engine::Ref<Cloth>& c) { return c && c->IsActive(); });
}

void PlayerClothManager::Init() {
    _allClothes.clear();
    for (BodyPart part : kBodyParts) {
        std::vector<engine::Ref<Cloth>>& list = MutableListOf(part);
        list.clear();
        std::vector<Cloth*> found;
        if (const engine::Transform* container = ContainerOf(part).Get())
            container->Object()->GetComponentsInChildren<Cloth>(found, true);
        list.assign(found.begin(), found.end());
        _allClothes.insert(_allClothes.end(), list.begin(), list.end());
    }
    // Set even when no item was found, so a wearer with bare containers is not rebuilt at each
    // call.
    _built = true;
    for (const engine::Ref<Cloth>& cloth : _allClothes)
        if (cloth) cloth->Init();
}

void PlayerClothManager::WearCloth(Cloth* cloth, bool shop) {
    if (!cloth) return;
    // A costume with the default list visits Hat, Face, Body, Legs, Feet and Special. The first
    // five hold no item of its Id and are just emptied; Special shows the match. The cape is not
    // visited and stays on.
    for (BodyPart part : kBodyParts) {
        const std::vector<BodyPart>& removes = cloth->RemoveBodyParts;
        if (cloth->BodyPart == part || std::find(removes.begin(), removes.end(), part) != removes.end())
            WearCloth(part, *cloth);
    }
    if (shop) return;
    // Comes after the slots are done, because the wear effect reads the spark's position. Only the
    // object is hidden, not the IsActive flag, so the spawner does not draw this copy again until
    // FreeAll.
    cloth->Object()->SetActive(false);
    if (engine::SceneObject* spark = cloth->SparkParticle.Get())
        if (auto* poolable = spark->GetComponent<Halvane::Scripts::Pooling::PoolableObject>()) poolable->Destroy();
}

void PlayerClothManager::WearCloth(BodyPart part, const Cloth& cloth) {
    if (!_built) Init();
    const std::vector<engine::Ref<Cloth>>& list = ListOf(part);
    // Hiding comes before showing: hiding an item switches its body part back on, which in the
    // other order could uncover what the new item covers.
    for (const engine::Ref<Cloth>& own : list)
        if (own && own->IsActive()) own->SetIsActive(false);
    for (const engine::Ref<Cloth>& own : list) {
        if (!own || !Matches(*own, cloth.Id)) continue;
        own->SetIsActive(true);
        // A placed pickup carries a spark and worn items do not, so shop and random dressing show
        // no effect. With no match in the slot, it stays empty.
        if (cloth.SparkParticle) ShowWearParticle(cloth);
        return;
    }
}

void PlayerClothManager::ShowWearParticle(const Cloth& cloth) const {
    ClothManager* spawner = ClothManager::Instance();
    PoolHelper* pools = PoolHelper::Instance();
    if (!spawner || !pools) return;
    const std::shared_ptr<PoolHelper::ObjectPool> pool = pools->GetPool(spawner->WearParticle.Get());
    if (engine::SceneObject* effect = pool ? pool->Get() : nullptr)
        effect->GetTransform().SetPosition(cloth.SparkParticle->GetTransform().Position());
}

// Works on the lists as they stand; before Init it changes nothing.
void PlayerClothManager::UndressAll() {
    for (BodyPart part : kBodyParts)
        for (const engine::Ref<Cloth>& own : ListOf(part))
            if (own && own->IsActive()) own->SetIsActive(false);
}

void PlayerClothManager::WearRandomClothes(std::optional<BodyPart> bodyPart) {
    if (!_built) Init();
    std::vector<Cloth*> candidates;
    for (const engine::Ref<Cloth>& own : _allClothes)
        if (own && (!bodyPart || own->BodyPart == *bodyPart)) candidates.push_back(own.Get());
    PutInRandomOrder(candidates);
    // Of 20 items a whole outfit draws 6, of 4 it draws 4, and a single part draws 1 or none. Two
    // hats among the draws leave the later one on, so fewer than six may end up worn.
    candidates.resize(std::min(candidates.size(), bodyPart ? std::size_t{1} : kOutfitDraws));
    for (Cloth* own : candidates) {
        WearCloth(own, true);
        // A later draw with the default removal list would take the costume off again, so the
        // costume ends the outfit.
        if (own->BodyPart == BodyPart::Special) return;
    }
}

void PlayerClothManager::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject* touched = other.Object();
    if (touched->Layer() != engine::Layers::NameToLayer(Cloth::kLayer)) return;
    // An object on this layer without a Cloth gives null, which WearCloth ignores.
    WearCloth(touched->GetComponent<Cloth>(), false);
}

engine::RuleBroken PlayerClothManager::CheckContainers() const {
    // One list serves all containers, because WearCloth looks for the same Id in each slot it
    // visits and a repeat could show two items at once.
    std::vector<std::string> ids;
    for (BodyPart part : kBodyParts) {
        const engine::Transform* container = ContainerOf(part).Get();
        if (!container) {
            // Without a cape container the cape list stays empty, so a cape pickup is consumed but
            // nothing appears.
            if (part == BodyPart::Cape) continue;
            return {ContainerField(part), "a wearer needs a container for each body part but the cape"};
        }
        // The Cloth may sit on the child or deeper, so a grouping object passes as long as it
        // holds an item.
        for (const engine::Transform* child : container->Children())
            if (!child->Object()->GetComponentInChildren<Cloth>(true))
                return {ContainerField(part), "holds \"" + child->Object()->Name() + "\", which is no item (it has no Cloth)"};
        std::vector<Cloth*> items;
        container->Object()->GetComponentsInChildren<Cloth>(items, true);
        for (const Cloth* item : items) {
            // Items may not be initialised yet, so two with empty Ids on objects both named "Cap"
            // are caught as duplicates here.
            const std::string id = IdOf(*item);
            if (item->BodyPart != part)
                return {ContainerField(part), "holds \"" + id + "\", a " + PartName(item->BodyPart) + " item"};
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                return {ContainerField(part), "two items have the Id \"" + id + "\""};
            ids.push_back(id);
        }
    }
    return {};
}
