#pragma once
#include <cstddef>

namespace engine::physics_detail {

// Bullet's memory. Every allocation Bullet makes (collision objects, shapes, broadphase proxies
// and tree nodes, its growing arrays) goes through this pool, which keeps freed blocks by size
// for the next request: a level that breaks props and throws bottles reuses the same memory
// instead of asking the heap each time. The pool never returns memory to the heap; it holds at
// most what the busiest moment needed. Installed before main, so no block predates it.
class BulletPool {
public:
    static void* allocate(std::size_t size);
    static void release(void* block);
    // Keeps at least `bytes` of untouched room at hand, so what a level does next (its waves
    // coming up, its first breaks) needs no new chunk from the heap. Call at load time.
    static void reserve(std::size_t bytes);
};

}  // namespace engine::physics_detail
