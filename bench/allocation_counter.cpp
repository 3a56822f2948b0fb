#include "bench/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

// Every heap allocation of this program goes through here and is counted: the
// plain, the no-throw and the over-aligned forms alike. The no-throw form is
// what the standard library takes its temporary buffers with (a stable sort's,
// a stable partition's), so a counter that skipped it would miss them.
namespace {

std::atomic<std::size_t> g_heapAllocations{0};
std::atomic<std::size_t> g_bulletAllocations{0};

void* CountedAllocate(std::size_t size) noexcept {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

// Bullet takes plain malloc and free by default; counting them changes nothing else,
// and a block Bullet took before this was installed is still freed the same way.
void* BulletAllocate(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }

struct BulletCounting {
    BulletCounting() { btAlignedAllocSetCustom(BulletAllocate, BulletFree); }
} g_bulletCounting;

}  // namespace

void* operator new(std::size_t size) { return OrThrow(CountedAllocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(CountedAllocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(CountedAllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(CountedAllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace bench {

std::size_t HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }
std::size_t BulletAllocations() { return g_bulletAllocations.load(std::memory_order_relaxed); }

}  // namespace bench
