// Registers the progression rewards' component types (the coin counter...) so scene files can name them.
#pragma once

namespace game {
void RegisterRewardsComponents();
}
