// Registers the runner's character types (movement, animation front, pickups,
// joystick, character selection) so scene files can name them.
#pragma once

namespace game {
void RegisterCharacterComponents();
}
