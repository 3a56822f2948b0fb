// WornSet: what a wearer wears, kept from one run to the next and across starts
// of the game. The Ids of the worn items are stored in the preferences store
// under "WORN_CLOTHES", separated by commas, the moment the worn set changes (a
// pickup put on); when the wearer wakes it puts the stored items on again. An Id
// the wearer has no item for is passed over. The player record is not touched:
// its layout is read by other programs. Trace lines: "wearing <Ids>" when the
// stored set is put on, "worn <Ids>" when the set changes.
// A run that fails keeps nothing it picked up: the run's start remembers what is
// worn, and a retry puts exactly that back on (and so stores it again).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"

class WornSet : public engine::Component {
public:
    static constexpr const char* kKey = "WORN_CLOTHES";

    engine::Ref<PlayerClothManager> Wearer;

    void Start() override;
    void LateUpdate() override;
    // Remembers what the wearer wears as a run sets off.
    void RememberRunStart();
    // Puts the wearer back in what it wore when the last run set off (nothing changes
    // when no run was remembered); the next LateUpdate stores it.
    void BackToRunStart();
    // The stored Ids, in the order stored.
    static std::vector<std::string> Stored();
    // The Ids of what the wearer wears, in its lists' order, comma-separated.
    static std::string WornIds(const PlayerClothManager& wearer);

    template <class B> static void Reflect(B& t) { t.Field("Wearer", &WornSet::Wearer); }

private:
    // Whether each of the wearer's items is worn, in its list's order.
    bool SameAsKept(const PlayerClothManager& wearer) const;
    void Keep(const PlayerClothManager& wearer);

    std::vector<bool> _kept;
    std::vector<bool> _atRunStart;  // each item worn or not as the last run set off
};
