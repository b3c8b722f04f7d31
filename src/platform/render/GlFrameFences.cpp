/*
 * Paces the CPU against the GPU with a ring of fences. waitForSlot empties the slot at next_, then
 * closeFrame fills that same slot and steps on, so the two are called in turn, once per frame.
 */
#include "platform/render/GlFrameFences.h"

namespace engine::render {
namespace {
constexpr GLuint64 kWaitLimit = 1'000'000'000;  // nanoseconds; a lost fence must not hang the game
}

GlFrameFences::~GlFrameFences() {
    for (GLsync fence : fences_)
        if (fence) glDeleteSync(fence);
}

void GlFrameFences::waitForSlot() {
    GLsync& fence = fences_[next_];
    if (!fence) return;
    if (glClientWaitSync(fence, 0, 0) == GL_TIMEOUT_EXPIRED) {
        ++waits_;
        // The first call only polled. This one flushes as well, since a fence still unsent would
        // never signal.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimit);
    }
    glDeleteSync(fence);
    fence = nullptr;
}

void GlFrameFences::closeFrame() {
    GLsync& fence = fences_[next_];
    if (fence) glDeleteSync(fence);
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_ = (next_ + 1) % framesInFlight;
}

}  // namespace engine::render
