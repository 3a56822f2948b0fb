// Registration of the rank-up panel and the rank table.
#pragma once

namespace game {

void RegisterRankComponents();

}  // namespace game
