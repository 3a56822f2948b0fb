// EventSystem: routes the primary pointer to the interface, and what the
// interface does not take to the game world. Its frame phase comes after
// Input's, so each frame it sees the pointer state Input has just applied:
//   1. every root canvas is laid out;
//   2. a press goes to the topmost graphic under the pointer that is a
//      raycast target (see Raycast for the order). The control that takes it
//      is the nearest Button, Slider, ScrollRect or InputField at or above
//      that graphic which accepts the pointer now (of several on one object,
//      the first in component order); when there is none, the graphic still
//      swallows the press. A press that hits no graphic at all goes to the
//      world press handler (the app casts it from the camera);
//   3. moves while held go to the control that took the press; once the
//      pointer travels past the drag threshold, a press held by a control that
//      does not drag (a button in a scroll list) is handed to the nearest
//      dragging control above it, and the button will not click;
//   4. the release goes to the control that took the press, telling it whether
//      the release point would have pressed it too (a button clicks only then),
//      or to the world release handler when the world took the press;
//   5. the focused input field gets the typed text and keys. A press anywhere
//      but on the focused field ends its edit.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Canvas;
class Graphic;
class InputField;
class PointerHandler;

// One graphic under a screen point.
struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas it is drawn in
};

class EventSystem : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Events; }
    explicit EventSystem(World& world) : _world(world) {}

    // The world's event system; missing, one error line and the process stops.
    static EventSystem& Of(World& world);

    // Called with the screen point (pixels) of a press no interface graphic took.
    void SetWorldPressHandler(std::function<void(glm::vec2 screenPoint)> handler) { _worldPress = std::move(handler); }
    // Called with the screen point of the release that ends a press the world took.
    void SetWorldReleaseHandler(std::function<void(glm::vec2 screenPoint)> handler) { _worldRelease = std::move(handler); }

    // The graphics under a screen point (pixels), topmost first: canvases from the highest
    // sortingOrder down (for equal orders the later scene root first), and inside a canvas the
    // later graphic in hierarchy order first (children over parents, later siblings over earlier).
    // Only raycast targets that are active, enabled, inside their rectangle and every RectMask
    // above, and not under a CanvasGroup that lets raycasts through.
    std::vector<UiHit> Raycast(glm::vec2 screenPoint) const;
    // The control a press at this screen point would go to, or null (swallowed or not hit).
    PointerHandler* PressTargetAt(glm::vec2 screenPoint) const;
    // Whether some interface graphic is under the pointer now (or under a screen point).
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(glm::vec2 screenPoint) const;
    // The control holding the current press, or null.
    PointerHandler* PressedHandler() const;
    // True while the current press belongs to the interface (a graphic was hit), even a swallowed one.
    bool PressHeldByUI() const { return _owner == Owner::Ui; }

    // The input field being edited, or null.
    InputField* FocusedField() const;
    // Gives the focus to a field (null: none), ending the edit of the one before.
    void SetFocus(InputField* field);

    // Pixels the pointer travels before a press counts as a drag (10 points, HiDPI aware).
    float DragThreshold() const;

    // The input phase: layout, then the steps listed at the top of this file.
    void BeginFrame(World& world) override;

private:
    friend class InputField;
    enum class Owner { None, Ui, World };

    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);
    void Type();
    void ForgetFocus(InputField* field);
    static PointerHandler* TargetFor(const Graphic& graphic);
    static PointerHandler* DraggerAbove(const PointerHandler& handler);

    World& _world;
    std::function<void(glm::vec2)> _worldPress;
    std::function<void(glm::vec2)> _worldRelease;
    Owner _owner = Owner::None;
    Ref<PointerHandler> _pressed;
    Ref<InputField> _focused;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    bool _dragging = false;
};

}  // namespace engine
