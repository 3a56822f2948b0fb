// Delayed routines: C++20 coroutines started on a component.
//
//   Routine HideLaterAsync() {
//       Log::Warning("Hiding");
//       co_await Wait{1.0f};          // scaled game seconds
//       Object()->SetActive(false);
//   }
//   StartRoutine(HideLaterAsync());
//
// A routine runs on the game thread in the frame's routine phase; it stops
// (its frame is destroyed) when its component's object is deactivated or destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// The coroutine types: C++20's, or the older experimental ones where the standard library
// has only those (the libc++ that Emscripten ships).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

using RoutineId = std::uint64_t;

struct TimeState;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;             // game or real time to resume at
        std::int64_t frame = 0;         // frame number the wait was made in
        std::function<bool()> predicate;
        const TimeState* clock = nullptr;  // the clock of the scheduler running the routine

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // A routine's frame comes from, and goes back to, a free list of its size: sounds,
        // flashes and falls start routines all through play, and a warm game allocates none.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

// co_await Wait{s}: resume after s seconds of scaled game time.
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// co_await WaitRealtime{s}: resume after s seconds of unscaled time.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame(): resume at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{f}: resume in the first routine phase in which f() is true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
