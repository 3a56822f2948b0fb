// PlayerClothManager: the wearer. It sits on a character model (the runner, the
// shop's preview) whose wearable items hang under seven body-part containers,
// and shows at most one item per body part. Whatever is put on, a pickup touched
// in a stage, a shop choice or a random draw, is one of the wearer's own items,
// found by Id: the item handed in only says which one. Which item is worn lives
// only in the items' IsActive state.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_table.hpp"
#include "engine/physics/contact_listener.hpp"
#include "game/wardrobe/body_part.hpp"
#include "game/wardrobe/cloth.hpp"

namespace engine {
class Collider;
}

class PlayerClothManager : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<engine::Transform> _hatContainer;
    engine::Ref<engine::Transform> _faceContainer;
    engine::Ref<engine::Transform> _bodyContainer;
    engine::Ref<engine::Transform> _capeContainer;  // may be absent: a wearer without capes
    engine::Ref<engine::Transform> _legsContainer;
    engine::Ref<engine::Transform> _feetContainer;
    engine::Ref<engine::Transform> _specialContainer;

    // Whether an item of that body part is shown.
    bool HasHatCloth() const { return HasCloth(BodyPart::Hat); }
    bool HasFaceCloth() const { return HasCloth(BodyPart::Face); }
    bool HasBodyCloth() const { return HasCloth(BodyPart::Body); }
    bool HasCapeCloth() const { return HasCloth(BodyPart::Cape); }
    bool HasLegCloth() const { return HasCloth(BodyPart::Legs); }
    bool HasFeetCloth() const { return HasCloth(BodyPart::Feet); }
    bool HasSpecialCloth() const { return HasCloth(BodyPart::Special); }
    bool HasCloth(BodyPart part) const;

    // Puts on the own item matching `cloth` in its slot, taking off what its removal
    // list names; `shop` false: `cloth` is a pickup, consumed here.
    void WearCloth(Cloth* cloth, bool shop);
    // Takes off every worn item.
    void UndressAll();
    // Puts on random own items: up to six of any part, or one of `bodyPart`; a costume ends the draw.
    void WearRandomClothes(std::optional<BodyPart> bodyPart = std::nullopt);
    // Does nothing (kept for the scene data that binds it).
    void CheckSelectedClothes() {}

    // The own items of a body part, in hierarchy order (empty before the lists are built).
    const std::vector<engine::Ref<Cloth>>& ListOf(BodyPart part) const;
    // All own items, hat to special.
    const std::vector<engine::Ref<Cloth>>& AllClothes() const { return _allClothes; }

    void Awake() override { Init(); }
    // Wears a pickup copy it touches (an object on the "Cloth" layer).
    void OnTriggerEnter(engine::Collider& other) override;

    template <class B> static void Reflect(B& t) {
        t.Field("_hatContainer", &PlayerClothManager::_hatContainer);
        t.Field("_faceContainer", &PlayerClothManager::_faceContainer);
        t.Field("_bodyContainer", &PlayerClothManager::_bodyContainer);
        t.Field("_capeContainer", &PlayerClothManager::_capeContainer);
        t.Field("_legsContainer", &PlayerClothManager::_legsContainer);
        t.Field("_feetContainer", &PlayerClothManager::_feetContainer);
        t.Field("_specialContainer", &PlayerClothManager::_specialContainer);
        t.Rule([](const PlayerClothManager& m) { return m.CheckContainers(); });
        t.Operation("UndressAll", &PlayerClothManager::UndressAll);
        t.Operation("WearRandomClothes", &PlayerClothManager::WearRandomAnyClothes);
        t.Operation("CheckSelectedClothes", &PlayerClothManager::CheckSelectedClothes);
    }

private:
    // Gathers each container's items and initialises them.
    void Init();
    // Within one body part's list: takes off what is worn, shows the item with the Id of `cloth`.
    void WearCloth(BodyPart part, const Cloth& cloth);
    // The wear effect where the pickup's spark was.
    void ShowWearParticle(const Cloth& cloth) const;
    void WearRandomAnyClothes() { WearRandomClothes(); }
    const engine::Ref<engine::Transform>& ContainerOf(BodyPart part) const;
    std::vector<engine::Ref<Cloth>>& MutableListOf(BodyPart part);
    // Every container but the cape's is there, each holds only items (something with a Cloth), all of its
    // own part, and no two items share an Id.
    engine::RuleBroken CheckContainers() const;

    std::vector<engine::Ref<Cloth>> _hatList;
    std::vector<engine::Ref<Cloth>> _faceList;
    std::vector<engine::Ref<Cloth>> _bodyList;
    std::vector<engine::Ref<Cloth>> _capeList;
    std::vector<engine::Ref<Cloth>> _legList;
    std::vector<engine::Ref<Cloth>> _feetList;
    std::vector<engine::Ref<Cloth>> _specialList;
    std::vector<engine::Ref<Cloth>> _allClothes;
    bool _built = false;
};
