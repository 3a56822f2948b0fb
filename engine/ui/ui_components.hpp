// Registers the user-interface component types (and their enums) under their
// class names, so scene files can name them: RectTransform, Canvas,
// CanvasGroup, Image, TextLabel, Button, Slider, ScrollRect, InputField,
// RectMask. Registering twice is harmless.
#pragma once

namespace engine {
void RegisterUiComponents();
}
