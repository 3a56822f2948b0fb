/*
 * Chooses between the scene's own card layout and a corner one by the width left beside the card,
 * and slides the preview stage to suit. Awake saves the starting values and must run before the
 * first Place. Place works from those saved values each time, so repeated calls do not add up.
 */
#include "game/meta/shop_layout.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"

void ShopLayout::Awake() {
    if (engine::RectTransform* card = Card.Get()) {
        _anchorMin = card->anchorMin;
        _anchorMax = card->anchorMax;
        _pivot = card->pivot;
        _position = card->anchoredPosition;
    }
    if (Stage) _stageAt = Stage->GetTransform().LocalPosition();
}

void ShopLayout::Place() {
    engine::RectTransform* card = Card.Get();
    if (!card) return;
    const engine::Canvas* canvas = card->Object()->GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const float width = static_cast<float>(engine::Screen::Width());
    // Card sizes are in canvas units and the window in pixels, hence the scale. A 400-unit card at
    // scale 2 with margin 24 in a 1600-pixel window leaves 1600 - 800 - 48 = 752, above the 480
    // that a FreeShare of 0.3 asks for.
    const float cardWidth = card->sizeDelta.x * scale;
    const float freeWidth = width - cardWidth - SideMargin * scale;
    const bool sideBySide = width > 0.0f && freeWidth >= FreeShare * width;
    if (sideBySide) {
        // In the bottom right corner: the title and the coins stay clear above it.
        card->anchorMin = card->anchorMax = {1.0f, 0.0f};
        card->pivot = {1.0f, 0.0f};
        card->anchoredPosition = {-SideMargin, SideMargin};
    } else {
        card->anchorMin = _anchorMin;
        card->anchorMax = _anchorMax;
        card->pivot = _pivot;
        card->anchoredPosition = _position;
    }
    // Place runs each frame, so the forced update is kept to the moment the mode flips.
    if (sideBySide != _sideBySide) card->ForceUpdate();
    _sideBySide = sideBySide;
    if (Stage) Stage->GetTransform().SetLocalPosition(_stageAt + glm::vec3(sideBySide ? ShiftFor(freeWidth) : 0.0f, 0, 0));
}

float ShopLayout::ShiftFor(float freeWidth) const {
    const engine::Camera* camera = engine::Camera::Main();
    const float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
    if (!camera || !Model || height <= 0.0f) return 0.0f;
    // The stage sits where the camera does, looking the same way: its x is the screen's across.
    const glm::vec3 model = Model->GetTransform().LocalPosition();
    // Half the visible width at the model's depth: the tangent gives half the height, and width /
    // height turns it into width.
    const float halfWidth = model.z * std::tan(glm::radians(camera->FieldOfView()) * 0.5f) * width / height;
    // With 752 of 1600 pixels free, the middle lies at 376, so this is 376 / 800 - 1 = -0.53.
    const float wanted = (freeWidth * 0.5f) / (width * 0.5f) - 1.0f;  // -1 left edge .. 1 right edge
    return wanted * halfWidth - model.x;
}
