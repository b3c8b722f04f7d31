#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstddef>

namespace engine::render {

// Caps the frames the driver may hold queued. A threaded driver (Mesa's software renderer among
// them) takes a frame's commands and returns at once; without a cap the frames pile up, each
// with its own copies of the buffers orphaned that frame, and memory grows with the frame
// count. A fence closes each frame; a new frame waits until the frame `framesInFlight` back has
// finished, so at most that many are ever queued. Needs the context current throughout.
class GlFrameFences {
public:
    static constexpr std::size_t framesInFlight = 2;

    GlFrameFences() = default;
    ~GlFrameFences();
    GlFrameFences(const GlFrameFences&) = delete;
    GlFrameFences& operator=(const GlFrameFences&) = delete;

    // At the start of a frame: waits (a second at most) for the frame that used this slot.
    void waitForSlot();
    // At the end of a frame's commands.
    void closeFrame();

    int waits() const { return waits_; }

private:
    std::array<GLsync, framesInFlight> fences_{};
    std::size_t next_ = 0;
    int waits_ = 0;
};

}  // namespace engine::render
