/*
 * Turns the frame's pointer state into calls on interface controls, or on the world handlers when
 * a press hits no graphic. BeginFrame drives it: layout comes first because hit tests need current
 * rectangles, then the pointer step, then typing. Press records an owner and a target, which Move
 * and Release rely on until Release clears them. Handlers run other code that can change the press
 * or the focus, so both are read again after such calls where it matters.
 */
#include "engine/ui/event_system.hpp"

#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {

EventSystem& EventSystem::Of(World& world) {
    return world.RequireSystem<EventSystem>("EventSystem");
}

float EventSystem::DragThreshold() const { return 10.0f * Screen::DpiScale(); }

std::vector<UiHit> EventSystem::Raycast(glm::vec2 screenPoint) const {
    std::vector<UiHit> hits;
    const std::vector<Canvas*> canvases = Canvas::RootCanvases(_world);
    std::vector<Graphic*> graphics;
    // Canvases and graphics both arrive in drawing order, back to front, so walking each in
    // reverse puts the topmost hit first; callers rely on hits.front().
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        graphics.clear();
        (*canvas)->CollectGraphics(graphics);
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic)
            if ((*graphic)->HitAt(screenPoint)) hits.push_back({*graphic, *canvas});
    }
    return hits;
}

// A handler that refuses the pointer does not end the climb: a press on a locked button can still
// reach an accepting list above it.
PointerHandler* EventSystem::TargetFor(const Graphic& graphic) {
    for (const Transform* t = &graphic.GetTransform(); t; t = t->Parent())
        for (PointerHandler* handler : t->Object()->GetComponents<PointerHandler>())
            if (handler->AcceptsPointer()) return handler;
    return nullptr;
}

PointerHandler* EventSystem::DraggerAbove(const PointerHandler& handler) {
    for (const Transform* t = handler.GetTransform().Parent(); t; t = t->Parent())
        for (PointerHandler* other : t->Object()->GetComponents<PointerHandler>())
            if (other->HandlesDrag() && other->AcceptsPointer()) return other;
    return nullptr;
}

PointerHandler* EventSystem::PressTargetAt(glm::vec2 screenPoint) const {
    const std::vector<UiHit> hits = Raycast(screenPoint);
    return hits.empty() ? nullptr : TargetFor(*hits.front().graphic);
}

bool EventSystem::IsPointerOverUI(glm::vec2 screenPoint) const { return !Raycast(screenPoint).empty(); }

bool EventSystem::IsPointerOverUI() const { return IsPointerOverUI(Input::PointerPosition()); }

PointerHandler* EventSystem::PressedHandler() const { return _pressed.Get(); }

InputField* EventSystem::FocusedField() const { return _focused.Get(); }

void EventSystem::SetFocus(InputField* field) {
    InputField* old = _focused.Get();
    if (old == field) return;
    // Switched before the old field is deactivated, so a ForgetFocus for the old field during that
    // call leaves the new focus alone.
    _focused = field;
    if (old) old->DeactivateInputField();
    // Deactivating the old field may have moved the focus again; only the field that still holds
    // it is shown as focused.
    if (field && _focused.Get() == field) {
        field->_focused = true;
        field->ShowFocus();
    }
}

void EventSystem::ForgetFocus(InputField* field) {
    if (_focused.Get() == field) _focused.Reset();
}

void EventSystem::BeginFrame(World& world) {
    Canvas::UpdateAllLayouts(world);
    const glm::vec2 position = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        Press(position);
    } else if (Input::GetPointer() || Input::GetPointerUp()) {
        // Moves before releasing, so the last stretch of travel can still turn the press into a
        // drag.
        if (position != _lastPosition) Move(position);
        if (Input::GetPointerUp()) Release(position);
    }
    _lastPosition = position;
    Type();
}

void EventSystem::Press(glm::vec2 position) {
    _pressPosition = _lastPosition = position;
    _dragging = false;
    const std::vector<UiHit> hits = Raycast(position);
    PointerHandler* target = hits.empty() ? nullptr : TargetFor(*hits.front().graphic);
    if (InputField* focused = _focused.Get(); focused && focused != target) focused->DeactivateInputField();

    // No hits means the world takes the press; hits with a null target mean it is swallowed, and
    // the owner is still Ui.
    if (hits.empty()) {
        _owner = Owner::World;
        _pressed.Reset();
        if (_worldPress) _worldPress(position);
        return;
    }
    _owner = Owner::Ui;
    _pressed = target;
    if (target) target->OnUiPointerDown({position, position, {0.0f, 0.0f}, false});
}

void EventSystem::Move(glm::vec2 position) {
    PointerEvent event{position, _pressPosition, position - _lastPosition, _dragging};
    _lastPosition = position;
    PointerHandler* handler = _pressed.Get();
    if (!handler) return;
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10
    // and becomes a drag. The flag holds until release, so a hand-over is tried once per press.
    if (!_dragging && glm::length(position - _pressPosition) >= DragThreshold()) {
        _dragging = event.dragging = true;
        if (!handler->HandlesDrag()) {
            if (PointerHandler* dragger = DraggerAbove(*handler)) {
                handler->OnUiPointerCancel();
                _pressed = dragger;
                handler = dragger;
                // The dragging control starts from where the finger went down, so it follows the whole move.
                handler->OnUiPointerDown({_pressPosition, _pressPosition, {0.0f, 0.0f}, false});
                if (!_pressed) return;
            }
        }
    }
    if (handler->HandlesDrag() && handler->AcceptsPointer()) handler->OnUiDrag(event);
}

void EventSystem::Release(glm::vec2 position) {
    const Owner owner = _owner;
    PointerHandler* handler = _pressed.Get();
    // Cleared before any handler runs, so code called from here already sees no press held.
    _owner = Owner::None;
    _pressed.Reset();
    _dragging = false;
    if (owner == Owner::World) {
        if (_worldRelease) _worldRelease(position);
        return;
    }
    if (!handler) return;
    // The lift must precede the hit test: a centred button 100 wide, held at 0.9, spans 45 each
    // side, and a finger 48 from its centre counts only at full size.
    handler->OnUiPointerLift();
    const bool over = PressTargetAt(position) == handler;
    handler->OnUiPointerUp({position, _pressPosition, {0.0f, 0.0f}, false}, over);
}

void EventSystem::Type() {
    InputField* field = _focused.Get();
    if (!field) return;
    if (!field->AcceptsPointer()) {
        field->DeactivateInputField();
        return;
    }
    field->ProcessTyping(Input::TypedText(), Input::GetKeyDown("backspace"), Input::GetKeyDown("return"));
}

}  // namespace engine
