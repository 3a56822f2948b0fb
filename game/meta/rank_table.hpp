// RankTable: the player's ranks, titled bands of levels, on the win screen.
// Each time the win screen shows, it looks at the level just completed: when
// the next level lies in another rank's band, the player has reached that rank
// and the rank-up panel opens with its title, description and celebration;
// otherwise the panel stays shut. The bands come in rising order and do not
// overlap (a table that breaks this is refused when the scene loads); levels
// between bands, or past the last one, belong to no rank.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/type_table.hpp"
#include "game/flow/game_manager.hpp"
#include "game/meta/rank_up.hpp"

class RankTable : public engine::Component {
public:
    using PlayerRank = GameManager::PlayerRank;

    std::vector<PlayerRank> ranks;  // in rising order of levels
    engine::Ref<RankUp> _rankUp;    // the panel it opens

    // The rank whose band holds `level`, or null.
    static const PlayerRank* RankFor(const std::vector<PlayerRank>& ranks, int level);
    // The rank the player reaches by completing `level`: the next level's rank when it is
    // another one than `level`'s, else null.
    static const PlayerRank* RankReachedBy(const std::vector<PlayerRank>& ranks, int level);
    // The first entry that breaks the table's order, named by its place ("ranks[2].MinLevel").
    static engine::RuleBroken CheckBands(const std::vector<PlayerRank>& ranks);

    // The win screen shows: opens or shuts the panel for the level just completed.
    void OnEnable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("ranks", &RankTable::ranks);
        t.Field("_rankUp", &RankTable::_rankUp);
        t.Rule([](const RankTable& table) {
            if (!table._rankUp) return engine::RuleBroken{"_rankUp", "a rank table needs its rank-up panel"};
            return CheckBands(table.ranks);
        });
    }

private:
    void Open(const PlayerRank& rank);
};
