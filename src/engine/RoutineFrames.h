#pragma once
#include <cstddef>

namespace engine {

// Where routine frames live. A coroutine's frame is allocated each time it starts; a game
// starts the same few routines again and again (a reload, a wave banner, a dialog's delay), so
// freed frames are kept by size for the next start instead of going back to the heap. Holds at
// most what the busiest moment needed.
class RoutineFrames {
public:
    static void* allocate(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
