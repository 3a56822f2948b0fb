// Registration of the daily calendar's components.
#pragma once

namespace game {

// DailyManager and DailyList.
void RegisterDailyComponents();

}  // namespace game
