/*
 * Hands out table slots to objects and takes them back, reusing the last freed slot first and
 * growing the table when none is free.
 */
#include "engine/core/ref.hpp"

#include <vector>

namespace engine::HandleTable {

namespace {
std::vector<std::uint32_t>& FreeList() {
    static std::vector<std::uint32_t> free_list;
    return free_list;
}
std::size_t g_live = 0;
}  // namespace

Handle Allocate(EngineObject* object) {
    auto& slots = Slots();
    auto& free_list = FreeList();
    std::uint32_t index;
    if (!free_list.empty()) {
        index = free_list.back();
        free_list.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    ++g_live;
    return {index, slots[index].generation};
}

void Release(Handle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& slot = slots[handle.index];
    // A second release of the same handle ends here, so a slot can't enter the free list twice.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    // Makes old handles stale: after {5, 1} is released, the slot's next object gets {5, 2} and
    // {5, 1} resolves to null.
    ++slot.generation;
    FreeList().push_back(handle.index);
    --g_live;
}

std::size_t LiveCount() { return g_live; }

}  // namespace engine::HandleTable
