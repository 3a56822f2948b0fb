// Registers the wardrobe's component types (items, the wearer, the cloth spawner,
// pickup markers, the nearest-pickup query) and the BodyPart names, so scene and
// template files can name them.
#pragma once

namespace game {
// Harmless to call twice.
void RegisterWardrobeComponents();
}  // namespace game
