/*
 * Keeps the worn clothes in step with the preferences store and with the start of a run. Two sets
 * of worn flags, in the order of AllClothes, do the work: _kept holds what was last seen, so
 * LateUpdate saves only on a change, and _atRunStart holds what a retry goes back to.
 * RunnerRunState::Enter fills the second and the game over state applies it.
 */
#include "game/runner/worn_set.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/platform/preferences.hpp"

std::vector<std::string> WornSet::Stored() {
    const std::string text = engine::Preferences::Shared().GetString(kKey, "");
    std::vector<std::string> ids;
    std::size_t from = 0;
    // From "a,,b" the empty piece is skipped, which leaves a and b. An empty text makes one pass
    // and adds nothing.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (comma > from) ids.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return ids;
}

void WornSet::Start() {
    PlayerClothManager* wearer = Wearer.Get();
    if (!wearer) return;
    for (const std::string& id : Stored())
        for (const engine::Ref<Cloth>& item : wearer->AllClothes())
            if (Cloth* cloth = item.Get(); cloth && cloth->Id == id) {
                wearer->WearCloth(cloth, true);
                break;
            }
    // This sets the flags without saving, so a stored Id that has no item stays in the preferences
    // until the worn set next changes.
    Keep(*wearer);  // what it wears now, the stored set as far as it has the items
    if (engine::Log::Tracing()) engine::Log::Trace("wearing " + WornIds(*wearer));
}

std::string WornSet::WornIds(const PlayerClothManager& wearer) {
    std::string ids;
    for (const engine::Ref<Cloth>& item : wearer.AllClothes())
        if (const Cloth* cloth = item.Get(); cloth && cloth->IsActive()) ids += (ids.empty() ? "" : ",") + cloth->Id;
    return ids;
}

void WornSet::LateUpdate() {
    const PlayerClothManager* wearer = Wearer.Get();
    if (!wearer || SameAsKept(*wearer)) return;
    Keep(*wearer);
    const std::string ids = WornIds(*wearer);
    engine::Preferences& preferences = engine::Preferences::Shared();
    preferences.SetString(kKey, ids);
    preferences.Save();
    engine::Log::Trace("worn " + ids);
}

void WornSet::RememberRunStart() {
    const PlayerClothManager* wearer = Wearer.Get();
    if (!wearer) return;
    const auto& items = wearer->AllClothes();
    _atRunStart.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) _atRunStart[i] = items[i] && items[i]->IsActive();
}

void WornSet::BackToRunStart() {
    PlayerClothManager* wearer = Wearer.Get();
    // Flags are matched to items by position, so nothing is touched when the list's length differs
    // from the remembered one.
    if (!wearer || _atRunStart.size() != wearer->AllClothes().size()) return;
    const auto& items = wearer->AllClothes();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (Cloth* item = items[i].Get(); item && item->IsActive() != _atRunStart[i]) item->SetIsActive(_atRunStart[i]);
}

bool WornSet::SameAsKept(const PlayerClothManager& wearer) const {
    const auto& items = wearer.AllClothes();
    if (items.size() != _kept.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if ((items[i] && items[i]->IsActive()) != _kept[i]) return false;
    return true;
}

void WornSet::Keep(const PlayerClothManager& wearer) {
    const auto& items = wearer.AllClothes();
    _kept.resize(items.size());
    // An empty slot counts as not worn, which keeps the positions after it aligned with the list.
    for (std::size_t i = 0; i < items.size(); ++i) _kept[i] = items[i] && items[i]->IsActive();
}
