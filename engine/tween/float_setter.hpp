// FloatSetter: what a float tween writes its value through, any callable that
// takes the float (a lambda, a std::function, a function pointer), or nothing
// (nullptr). It is kept in place by the tween engine, so it never moves once
// stored. A callable of up to two pointers' size is held in place; a larger one
// (a std::function among them) is held on the heap.
//
// A std::function would do, but a frame of setter tweens makes one call a
// tween, and through a std::function each is a call out that cannot be made
// inline. A FloatSetter knows the type of what it holds, so the engine hands a
// run of neighbouring setters to that type's own loop (CallRun), which makes
// each call inline while the setters stay of that type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A run of setter calls as the tween engine hands it to a setter type's loop.
// The engine's watch is set once to the run's second tween (*watchFrom = base
// + 1); then each tween k of the run, in order, while calls[k] is not 0, has
// its setter called with values[k], and the run stops after the call once
// *changed says that user code changed a tween of the run from the second on
// (or started one).
struct FloatSetterRun {
    void* const* setters;    // the FloatSetter of each tween
    const float* values;
    const std::int32_t* calls;  // 0 where the run ends
    std::size_t base;        // the engine's index of the run's first tween
    std::size_t* watchFrom;
    const bool* changed;
};

class FloatSetter {
public:
    FloatSetter() = default;
    FloatSetter(std::nullptr_t) {}  // nothing to write, as with a null std::function
    // Holds f; an empty one (a std::function or a function pointer that is empty) leaves it empty.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, FloatSetter> && std::is_invocable_v<std::decay_t<F>&, float>)
    FloatSetter(F&& f) {  // not explicit: a lambda is passed where a setter is asked for
        using T = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const T&>) {
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (kFitsInPlace<T>) {
            ::new (static_cast<void*>(_storage)) T(std::forward<F>(f));
            _ops = &kOps<T, true>;
        } else {
            ::new (static_cast<void*>(_storage)) T*(new T(std::forward<F>(f)));
            _ops = &kOps<T, false>;
        }
    }
    FloatSetter(FloatSetter&& other) noexcept { Take(other); }
    FloatSetter& operator=(FloatSetter&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    FloatSetter(const FloatSetter&) = delete;
    FloatSetter& operator=(const FloatSetter&) = delete;
    ~FloatSetter() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Calls the setter; it must not be empty.
    void operator()(float value) { _ops->call(_storage, value); }
    // Lets go of what it holds.
    void Reset() {
        if (_ops) _ops->destroy(_storage);
        _ops = nullptr;
    }
    // Makes the calls of `run` (see FloatSetterRun) from its first setter, which is
    // this one, while the setters are of this one's type, at most n; returns how many it
    // made (at least one when the first call is to be made).
    std::size_t CallRun(const FloatSetterRun& run, std::size_t n) const { return _ops->run(run, n); }

private:
    struct Ops {
        void (*call)(void* storage, float value);
        std::size_t (*run)(const FloatSetterRun& run, std::size_t n);
        void (*destroy)(void* storage);
        void (*move)(void* from, void* to);  // into empty storage, leaving `from` to be forgotten
    };
    static constexpr std::size_t kStorage = 2 * sizeof(void*);  // a lambda of two captured pointers fits
    template <class T>
    static constexpr bool kFitsInPlace = sizeof(T) <= kStorage && alignof(T) <= alignof(void*) &&
                                         std::is_nothrow_move_constructible_v<T>;

    template <class T, bool InPlace> static T& Held(void* storage) {
        if constexpr (InPlace) return *std::launder(reinterpret_cast<T*>(storage));
        else return **std::launder(reinterpret_cast<T**>(storage));
    }
    template <class T, bool InPlace> static void Call(void* storage, float value) { Held<T, InPlace>(storage)(value); }
    template <class T, bool InPlace> static void Destroy(void* storage) {
        if constexpr (InPlace) Held<T, true>(storage).~T();
        else delete *std::launder(reinterpret_cast<T**>(storage));
    }
    template <class T, bool InPlace> static void Move(void* from, void* to) {
        if constexpr (InPlace) {
            ::new (to) T(std::move(Held<T, true>(from)));
            Held<T, true>(from).~T();
        } else {
            ::new (to) T*(*std::launder(reinterpret_cast<T**>(from)));
        }
    }
    // The loop of a run: every call while the setters are of this type is made
    // inline. The run's fields are copied into locals first, so the calls (user
    // code the compiler cannot see through) do not make it read them again.
    template <class T, bool InPlace> static std::size_t Run(const FloatSetterRun& run, std::size_t n) {
        void* const* setters = run.setters;
        const float* values = run.values;
        const std::int32_t* calls = run.calls;
        const bool* changed = run.changed;
        *run.watchFrom = run.base + 1;
        for (std::size_t k = 0; k < n; ++k) {
            if (!calls[k]) return k;
            FloatSetter& setter = *static_cast<FloatSetter*>(setters[k]);
            if (setter._ops != &kOps<T, InPlace>) return k;
            Held<T, InPlace>(setter._storage)(values[k]);
            if (*changed) return k + 1;
        }
        return n;
    }
    template <class T, bool InPlace>
    static constexpr Ops kOps = {&Call<T, InPlace>, &Run<T, InPlace>, &Destroy<T, InPlace>, &Move<T, InPlace>};

    void Take(FloatSetter& other) noexcept {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = other._ops;
        other._ops = nullptr;
    }

    const Ops* _ops = nullptr;
    alignas(void*) unsigned char _storage[kStorage];
};

}  // namespace engine
