/*
 * Decides, each time it is enabled, whether the level just completed lifts the player into another
 * band. OnEnable passes the stored level to RankReachedBy, which compares two RankFor lookups;
 * Open then fills the panel and starts its timed effect. The rank pointers handed along point into
 * the ranks vector, so it must not change while one is in use.
 */
#include "game/meta/rank_table.hpp"

#include <cstddef>

#include "engine/core/log.hpp"
#include "game/data/data_manager.hpp"

using Halvane::Scripts::Managers::DataManager;

const RankTable::PlayerRank* RankTable::RankFor(const std::vector<PlayerRank>& ranks, int level) {
    // Both ends belong to the band: 4 to 6 holds 4, 5 and 6.
    for (const PlayerRank& rank : ranks)
        if (level >= rank.MinLevel && level <= rank.MaxLevel) return &rank;
    return nullptr;
}

const RankTable::PlayerRank* RankTable::RankReachedBy(const std::vector<PlayerRank>& ranks, int level) {
    const PlayerRank* next = RankFor(ranks, DataManager::LevelAfter(level));
    // Entries are compared by address, not title. With bands 1-3 and 4-6, completing 3 returns the
    // second band, while completing 4 returns null.
    return next && next != RankFor(ranks, level) ? next : nullptr;
}

engine::RuleBroken RankTable::CheckBands(const std::vector<PlayerRank>& ranks) {
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const PlayerRank& rank = ranks[i];
        const std::string at = "ranks[" + std::to_string(i) + "].";
        if (rank.MinLevel < 1) return {at + "MinLevel", "a band starts at level 1 or later"};
        if (rank.MaxLevel < rank.MinLevel) return {at + "MaxLevel", "a band ends at or after its first level"};
        // Gaps pass but shared ends do not: after a band ending at 5, the next may start at 6, not
        // at 5.
        if (i > 0 && rank.MinLevel <= ranks[i - 1].MaxLevel)
            return {at + "MinLevel", "a band starts after the end of the one before"};
        if (rank.Title.empty()) return {at + "Title", "a rank needs a title"};
    }
    return {};
}

void RankTable::OnEnable() {
    RankUp* panel = _rankUp.Get();
    // Open dereferences _rankUp without a test, so a missing panel has to end here.
    if (!panel) return;
    // The level just completed: the win screen shows before the counter moves on.
    const PlayerRank* reached = RankReachedBy(ranks, DataManager::Instance()->Level);
    if (reached) Open(*reached);
    else panel->Object()->SetActive(false);
}

void RankTable::Open(const PlayerRank& rank) {
    RankUp& panel = *_rankUp;
    if (panel._title) panel._title->SetText(rank.Title);
    if (panel._titleDescription) panel._titleDescription->SetText(rank.Description);
    for (const auto& part : {panel._infoText, panel._newTitleText, panel._glow, panel._particle})
        if (part) part->SetActive(true);
    panel.Object()->SetActive(true);
    panel.StartRoutine(panel.DisableParticle());
    engine::Log::Trace("rank up " + std::to_string(rank.Id) + " " + rank.Title);
}
