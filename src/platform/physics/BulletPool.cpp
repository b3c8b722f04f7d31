/*
 * Serves Bullet's allocations from free lists by size class, carving blocks out of large chunks
 * when a list is empty. `allocate()` writes the class in front of the block and `release()` reads
 * it to find the list again. A mutex guards the lists and the chunk cursor, while larger requests
 * go to the heap without it.
 */
#include "platform/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine::physics_detail {
namespace {

// Blocks of 32 bytes to 4 KiB in powers of two, each led by a header naming its class; larger
// requests (big arrays, rare) go to the heap directly.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kClasses = 8;
constexpr std::size_t kSmallest = 32;
// 32 << 7 is 4096, header included, so the largest pooled request is 4080 bytes.
constexpr std::size_t kLargest = kSmallest << (kClasses - 1);
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
constexpr std::size_t kChunk = 256u << 10;

struct Header {
    std::uint32_t sizeClass;
};

// Lies over the start of a freed block, header included, which is why `allocate()` writes the
// header anew every time.
struct FreeBlock {
    FreeBlock* next;
};

// Chunks are never freed: blocks stay in the free lists for the life of the process.
struct State {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    char* cursor = nullptr;
    char* end = nullptr;
};

// Built on first use, so allocations made during static initialisation find it ready.
State& state() {
    static State s;
    return s;
}

// A request of 100 bytes is 116 with its header and gets class 2, 128 bytes. Totals above
// `kLargest` must not come here.
std::size_t classOf(std::size_t total) {
    std::size_t c = 0;
    while ((kSmallest << c) < total) ++c;
    return c;
}

// The caller holds the mutex and has found the current chunk too short.
void refill(State& s, std::size_t bytes) {
    const std::size_t size = std::max(bytes, kChunk);
    s.cursor = static_cast<char*>(::operator new(size));
    s.end = s.cursor + size;
}

void* poolAllocate(std::size_t size) { return BulletPool::allocate(size); }
void poolFree(void* block) { BulletPool::release(block); }

const bool installed = [] {
    btAlignedAllocSetCustom(poolAllocate, poolFree);
    return true;
}();

}  // namespace

void* BulletPool::allocate(std::size_t size) {
    const std::size_t total = size + kHeader;
    char* block = nullptr;
    std::uint32_t sizeClass = kLarge;
    if (total > kLargest) {
        block = static_cast<char*>(::operator new(total));
    } else {
        State& s = state();
        const std::size_t c = classOf(total);
        sizeClass = static_cast<std::uint32_t>(c);
        const std::size_t blockSize = kSmallest << c;
        std::lock_guard lock(s.mutex);
        if (FreeBlock* f = s.free[c]) {
            s.free[c] = f->next;
            block = reinterpret_cast<char*>(f);
        } else {
            if (static_cast<std::size_t>(s.end - s.cursor) < blockSize) refill(s, blockSize);
            block = s.cursor;
            s.cursor += blockSize;
        }
    }
    reinterpret_cast<Header*>(block)->sizeClass = sizeClass;
    return block + kHeader;
}

void BulletPool::release(void* pointer) {
    if (!pointer) return;
    char* block = static_cast<char*>(pointer) - kHeader;
    // Must be read before the free-list link overwrites it.
    const std::uint32_t sizeClass = reinterpret_cast<const Header*>(block)->sizeClass;
    if (sizeClass == kLarge) {
        ::operator delete(block);
        return;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto* f = reinterpret_cast<FreeBlock*>(block);
    f->next = s.free[sizeClass];
    s.free[sizeClass] = f;
}

void BulletPool::reserve(std::size_t bytes) {
    (void)installed;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (static_cast<std::size_t>(s.end - s.cursor) < bytes) refill(s, bytes);
}

}  // namespace engine::physics_detail
