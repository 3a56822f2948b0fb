/*
 * Turns queued pointer, key and text events into the state that game code reads during one frame.
 * The Queue methods only append to _queue; BeginFrame clears the one-frame state, applies events
 * in order until one has to wait for the next frame, then works out the pointer delta and eases
 * the axes. The static queries read those stored results from the current world's Input.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Input& Input::Of(World& world) {
    return world.RequireSystem<Input>("Input");
}

Input& Input::Current() { return Of(World::Current()); }

bool Input::GetPointerDown() { return Current()._pointerDown; }
bool Input::GetPointer() { return Current()._pointerHeld; }
bool Input::GetPointerUp() { return Current()._pointerUp; }
glm::vec2 Input::PointerPosition() { return Current()._position; }
glm::vec2 Input::PointerDelta() { return Current()._delta; }
bool Input::GetKeyDown(std::string_view key) { return Current()._down.Contains(key); }
bool Input::GetKey(std::string_view key) { return Current().Held(key); }
bool Input::GetKeyUp(std::string_view key) { return Current()._up.Contains(key); }

bool Input::KeyList::Contains(std::string_view key) const {
    // Entries past _count are stale names kept for their storage, so the search has to stop there
    // or removed and cleared keys would still be found.
    return std::find(_keys.begin(), _keys.begin() + static_cast<std::ptrdiff_t>(_count), key) !=
           _keys.begin() + static_cast<std::ptrdiff_t>(_count);
}

void Input::KeyList::Add(std::string_view key) {
    if (Contains(key)) return;
    // Grows only when no stale slot is left to overwrite.
    if (_count == _keys.size()) _keys.emplace_back();
    _keys[_count++].assign(key);
}

void Input::KeyList::Remove(std::string_view key) {
    auto end = _keys.begin() + static_cast<std::ptrdiff_t>(_count);
    auto found = std::find(_keys.begin(), end, key);
    if (found == end) return;
    // The last key takes the freed slot, so order is not kept: removing "a" from [a, b, c] leaves
    // [c, b].
    std::swap(*found, *(end - 1));  // the names trade buffers: none is freed or made
    --_count;
}
const std::string& Input::TypedText() { return Current()._typed; }

float Input::RawAxis(std::string_view axis) const {
    // Opposite keys cancel to 0, while "right" and "d" together still give 1.
    if (axis == "Horizontal") return (Held("right") || Held("d") ? 1.0f : 0.0f) - (Held("left") || Held("a") ? 1.0f : 0.0f);
    if (axis == "Vertical") return (Held("up") || Held("w") ? 1.0f : 0.0f) - (Held("down") || Held("s") ? 1.0f : 0.0f);
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view axis) { return Current().RawAxis(axis); }

float Input::GetAxis(std::string_view axis) {
    const Input& input = Current();
    if (axis == "Horizontal") return input._horizontal;
    if (axis == "Vertical") return input._vertical;
    return 0.0f;
}

void Input::QueuePointerPress(glm::vec2 position) { _queue.push_back({Event::Kind::Press, position, {}}); }
void Input::QueuePointerRelease(glm::vec2 position) { _queue.push_back({Event::Kind::Release, position, {}}); }
void Input::QueuePointerMove(glm::vec2 position) { _queue.push_back({Event::Kind::Move, position, {}}); }
void Input::QueueKey(std::string key, bool pressed) {
    _queue.push_back({pressed ? Event::Kind::KeyDown : Event::Kind::KeyUp, {}, std::move(key)});
}
void Input::QueueText(std::string text) { _queue.push_back({Event::Kind::Text, {}, std::move(text)}); }

void Input::BeginFrame(World& world) {
    // Only the one-frame state is reset; _pointerHeld and _held carry over until a release event
    // arrives.
    _pointerDown = _pointerUp = false;
    _down.Clear();
    _up.Clear();
    _changed.Clear();
    _typed.clear();
    const glm::vec2 before = _position;

    // Apply queued events, but at most one change of the pointer button and of
    // each key per frame, so a press and release queued together are both seen.
    bool pointerChanged = false;
    while (!_queue.empty()) {
        Event& e = _queue.front();
        switch (e.kind) {
            case Event::Kind::Press:
            case Event::Kind::Release: {
                // Leaves this event and all those behind it queued, which keeps their order. With
                // press, release, move queued, this frame sees the press and the next one the
                // release and the move.
                if (pointerChanged) goto done;
                const bool press = e.kind == Event::Kind::Press;
                _position = e.position;
                // A repeated press while held still moves the pointer, but raises no flag and does
                // not use up the frame's one change.
                if (press != _pointerHeld) {
                    pointerChanged = true;
                    _pointerHeld = press;
                    (press ? _pointerDown : _pointerUp) = true;
                }
                break;
            }
            case Event::Kind::Move: _position = e.position; break;
            case Event::Kind::KeyDown:
            case Event::Kind::KeyUp: {
                if (_changed.Contains(e.text)) goto done;
                const bool press = e.kind == Event::Kind::KeyDown;
                // Repeated key-down events for a held key are dropped here, so GetKeyDown reports
                // only the first.
                if (press != Held(e.text)) {
                    _changed.Add(e.text);
                    if (press) {
                        _held.Add(e.text);
                        _down.Add(e.text);
                    } else {
                        _held.Remove(e.text);
                        _up.Add(e.text);
                    }
                }
                break;
            }
            case Event::Kind::Text: _typed += e.text; break;
        }
        // The event is popped last because e refers to the queue's front.
        _queue.pop_front();
    }
done:
    _delta = _position - before;

    // Axes ease toward the keys held at 3 units per second and snap to 0 on a reversal.
    const float step = 3.0f * world.Time().unscaledDeltaTime;
    // With a step of 0.3, 0 eases toward 1 as 0.3, 0.6, 0.9, 1. At 0.9 with target -1 it restarts
    // from 0 and gives -0.3 in the same frame; with target 0 it eases back without the snap.
    auto ease = [step](float current, float target) {
        if (target != 0.0f && current * target < 0.0f) current = 0.0f;
        if (current < target) return std::min(current + step, target);
        return std::max(current - step, target);
    };
    _horizontal = ease(_horizontal, RawAxis("Horizontal"));
    _vertical = ease(_vertical, RawAxis("Vertical"));
}

}  // namespace engine
