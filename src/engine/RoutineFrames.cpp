#include "engine/RoutineFrames.h"

#include <array>
#include <mutex>
#include <new>

namespace engine {
namespace {

// Frames of 64 bytes to 8 KiB in powers of two; larger ones (rare) come from the heap each time.
constexpr std::size_t kClasses = 8;
constexpr std::size_t kSmallest = 64;
constexpr std::size_t kLargest = kSmallest << (kClasses - 1);

struct FreeFrame {
    FreeFrame* next;
};

// Frames up to 1 KiB (most routines) are stocked from the start, so even the first run of a
// routine in play (the first reload) finds one.
constexpr std::size_t kStockedClasses = 5;
constexpr int kStock = 16;

struct Pool {
    std::mutex mutex;  // routines run on the main loop, but a test may run runtimes on threads
    std::array<FreeFrame*, kClasses> free{};

    Pool() {
        for (std::size_t c = 0; c < kStockedClasses; ++c)
            for (int i = 0; i < kStock; ++i) {
                auto* f = static_cast<FreeFrame*>(::operator new(kSmallest << c));
                f->next = free[c];
                free[c] = f;
            }
    }
};

Pool& pool() {
    static Pool p;
    return p;
}

std::size_t classOf(std::size_t size) {
    std::size_t c = 0;
    while ((kSmallest << c) < size) ++c;
    return c;
}

}  // namespace

void* RoutineFrames::allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = classOf(size);
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (FreeFrame* f = p.free[c]) {
            p.free[c] = f->next;
            return f;
        }
    }
    return ::operator new(kSmallest << c);
}

void RoutineFrames::release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size > kLargest) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = classOf(size);
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = p.free[c];
    p.free[c] = f;
}

}  // namespace engine
