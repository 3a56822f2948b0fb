// Input: the primary pointer (first touch or left mouse button), keys and the
// "Horizontal"/"Vertical" axes, as seen by game code during one frame.
// A backend (the SDL window, or a play script) queues events; the world's
// input phase applies them at the start of each frame. Pointer positions are
// pixels with the origin at the bottom-left of the screen.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.hpp"

namespace engine {

class Input : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Input; }
    // The input of the world in use, and of a given world; a world set up without one
    // stops the process with one error line (see World::RequireSystem).
    static Input& Current();
    static Input& Of(World& world);

    // ---- Queries for game code (this frame)
    static bool GetPointerDown();  // pressed this frame
    static bool GetPointer();      // held
    static bool GetPointerUp();    // released this frame
    static glm::vec2 PointerPosition();
    static glm::vec2 PointerDelta();
    // Keys by name: "a".."z", "0".."9", "left", "right", "up", "down", "space", "escape", "return", "f11"...
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // "Horizontal" (left/right, a/d) or "Vertical" (down/up, s/w): -1..1, eased toward the keys held.
    static float GetAxis(std::string_view axis);
    // The same without easing: -1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);
    // Text typed this frame (for text fields).
    static const std::string& TypedText();

    // ---- Feeding, for backends
    void QueuePointerPress(glm::vec2 position);
    void QueuePointerRelease(glm::vec2 position);
    void QueuePointerMove(glm::vec2 position);
    void QueueKey(std::string key, bool pressed);
    void QueueText(std::string text);
    bool HasQueuedEvents() const { return !_queue.empty(); }

    void BeginFrame(World& world) override;

private:
    // The few keys of one kind this frame (held, pressed, released): a short list searched in
    // place, whose names keep their storage from frame to frame, so steering allocates nothing.
    class KeyList {
    public:
        bool Contains(std::string_view key) const;
        void Add(std::string_view key);
        void Remove(std::string_view key);
        void Clear() { _count = 0; }

    private:
        std::vector<std::string> _keys;  // the first _count are in the list
        std::size_t _count = 0;
    };
    struct Event {
        enum class Kind { Press, Release, Move, KeyDown, KeyUp, Text } kind;
        glm::vec2 position{0};
        std::string text;
    };
    bool Held(std::string_view key) const { return _held.Contains(key); }
    float RawAxis(std::string_view axis) const;

    std::deque<Event> _queue;
    bool _pointerHeld = false, _pointerDown = false, _pointerUp = false;
    glm::vec2 _position{0}, _delta{0};
    KeyList _held, _down, _up;
    KeyList _changed;  // keys already changed by this frame's events
    std::string _typed;
    float _horizontal = 0.0f, _vertical = 0.0f;
};

}  // namespace engine
