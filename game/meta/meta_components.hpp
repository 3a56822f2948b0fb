#pragma once

namespace game {

// Registers the meta screens' components: the shop's manager, cells and screen.
void RegisterMetaComponents();

}  // namespace game
