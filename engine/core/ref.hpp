// Ref<T>: a handle to a scene object or component that reads as empty once
// the target is destroyed. Handles carry a generation counter, so a slot
// reused by a newer object never answers for an old handle.
#pragma once

#include <cstdint>
#include <vector>
#include <type_traits>

namespace engine {

struct Handle {
    std::uint32_t index = 0;       // 0 is the empty handle
    std::uint32_t generation = 0;
    friend bool operator==(Handle, Handle) = default;
};

class EngineObject;

// The table every live engine object is registered in (game thread only).
namespace HandleTable {
struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
};
// The slots by index; slot 0 stays empty. Resolve reads it inline: every Ref access resolves.
inline std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

Handle Allocate(EngineObject* object);
void Release(Handle handle);
// The object behind a handle; null when the handle is stale or empty.
inline EngineObject* Resolve(Handle handle) {
    const std::vector<Slot>& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}
std::size_t LiveCount();
}  // namespace HandleTable

// Base of everything a Ref can point at: scene objects and components.
class EngineObject {
public:
    EngineObject() : _handle(HandleTable::Allocate(this)) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { ReleaseHandle(); }

    Handle GetHandle() const { return _handle; }
    // True until the object is destroyed (which may happen before its memory is freed).
    bool Alive() const { return _handle.index != 0; }

protected:
    friend class World;
    void ReleaseHandle() {
        if (_handle.index != 0) HandleTable::Release(_handle);
        _handle = {};
    }

private:
    Handle _handle;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _handle(target ? static_cast<const EngineObject*>(target)->GetHandle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it has been destroyed.
    T* Get() const {
        return static_cast<T*>(HandleTable::Resolve(_handle));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _handle = {}; }
    Handle GetHandle() const { return _handle; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    Handle _handle;
};

}  // namespace engine
