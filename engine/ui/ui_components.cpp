/*
 * Fills two shared registries at start-up so that scene data can refer to interface types by text.
 * The enum registry gets the spellings of each enum value with its number, and the component
 * registry ties each class to the name it is looked up by. Nothing is kept here; all state lives
 * in the two shared registries.
 */
#include "engine/ui/ui_components.hpp"

#include "engine/data/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_particles.hpp"

namespace engine {

void RegisterUiComponents() {
    EnumRegistry& enums = EnumRegistry::Shared();
    enums.Register<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    // Numbered row by row, three to a row, so a value is row * 3 + column: MiddleRight is 1 * 3 +
    // 2 = 5. The numbers must stay equal to those of the enum itself.
    enums.Register<TextAlignment>("TextAlignment", {{"TopLeft", 0},
                                                    {"TopCenter", 1},
                                                    {"TopRight", 2},
                                                    {"MiddleLeft", 3},
                                                    {"MiddleCenter", 4},
                                                    {"MiddleRight", 5},
                                                    {"BottomLeft", 6},
                                                    {"BottomCenter", 7},
                                                    {"BottomRight", 8}});

    ComponentRegistry& registry = ComponentRegistry::Shared();
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<InputField>("InputField");
    registry.Register<RectMask>("RectMask");
    registry.Register<UiParticles>("UiParticles");
}

}  // namespace engine
