#include "bench/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

// Every heap allocation of this program goes through here and is counted.
namespace {

std::atomic<std::size_t> g_heapAllocations{0};
std::atomic<std::size_t> g_bulletAllocations{0};

void* CountedAllocate(std::size_t size) {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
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

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

std::size_t HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }
std::size_t BulletAllocations() { return g_bulletAllocations.load(std::memory_order_relaxed); }

}  // namespace bench
