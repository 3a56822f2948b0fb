#include "engine/core/routine.hpp"

#include <array>
#include <new>

#include "engine/core/sanitizers.hpp"

namespace engine {

namespace {

// Frames by size, in steps of 64 bytes up to 4 kB (a routine's frame holds its locals: a few
// hundred bytes). Each thread keeps its own lists (worlds run on one thread, tests may use
// others); a list is as long as the most frames of its size alive at once, and is freed with
// its thread. Under the address sanitizer every frame is a fresh block, so a routine used after
// its end is still caught.
constexpr std::size_t kStep = 64;
constexpr std::size_t kSizes = 64;

struct FreeFrames {
    std::array<void*, kSizes> heads{};
    ~FreeFrames() {
        for (void*& head : heads)
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
    }
};

thread_local FreeFrames t_free;

std::size_t SizeClass(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = SizeClass(size);
    if (kAddressSanitizer || cls >= kSizes) return ::operator new(size);
    if (void* frame = t_free.heads[cls]) {
        t_free.heads[cls] = *static_cast<void**>(frame);
        return frame;
    }
    return ::operator new(cls * kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t cls = SizeClass(size);
    if (kAddressSanitizer || cls >= kSizes) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = t_free.heads[cls];
    t_free.heads[cls] = frame;
}

}  // namespace engine
