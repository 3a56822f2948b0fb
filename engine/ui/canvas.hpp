// Canvas: the root of a user interface drawn over the game. Its rectangle
// always fills the screen; the interface is authored at a reference
// resolution and scaled to the screen by one factor, so a layout made for a
// 1080 x 1920 phone keeps its proportions on any screen.
//
// The scale blends the width and height ratios in log space:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so 0 fits the width, 1 fits the height and 0.5 balances the two.
//
// Only a root canvas (one with no canvas above it) drives its rectangle and
// sorts; a canvas inside another one is drawn and hit as part of its parent.
// A root canvas belongs at the scene root (or under plain transforms that sit
// at the origin unscaled): it writes its local values as screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // pixels the interface is authored for
    float matchWidthOrHeight = 0.0f;                  // 0: fit the width, 1: fit the height
    int sortingOrder = 0;                             // higher draws on top and takes the pointer first

    // Canvas units to screen pixels for the current screen.
    float ScaleFactor() const;
    // The same for any screen size (pixels), reference resolution and match.
    static float ScaleFactorFor(glm::vec2 screenSize, glm::vec2 referenceResolution, float match);

    // The canvas's own rectangle, or null when its object has a plain transform.
    RectTransform* GetRectTransform() const;
    // True when no canvas sits above this one.
    bool IsRootCanvas() const;
    // Lays out every element of this canvas now.
    void UpdateLayout();

    // The graphics of this canvas in drawing order (the first is drawn first, at the back):
    // active, enabled graphics, parents before children, earlier siblings before later ones.
    // Gathered again only when the world's structure changed since the last time.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // The active, enabled root canvases of a world in drawing order: lower sortingOrder
    // first, and for equal orders the earlier scene root first.
    static std::vector<Canvas*> RootCanvases(const World& world);
    // Lays out every rectangle of a world that changed since its last layout, canvases and all.
    static void UpdateAllLayouts(const World& world);

    // Runs after the game's own LateUpdates, so drawing sees this frame's layout (of the
    // rectangles that changed: the world's list, not this canvas's branch).
    int ExecutionOrder() const override { return 10000; }
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    template <class B> static void Reflect(B& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.Field("sortingOrder", &Canvas::sortingOrder);
    }

private:
    friend class RectTransform;
    // Makes the canvas's rectangle fill the screen at the current scale.
    void DriveRect(RectTransform& rect) const;

    // The graphics as last gathered, under the world's structure version then.
    mutable std::vector<Graphic*> _graphics;
    mutable std::uint64_t _graphicsVersion = 0;
    mutable bool _graphicsGathered = false;
};

}  // namespace engine
