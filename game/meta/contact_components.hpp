// Registers the contact form's component types so scene files can name them.
#pragma once

namespace game {
// Registers ContactForm (harmless to call twice).
void RegisterContactComponents();
}  // namespace game
