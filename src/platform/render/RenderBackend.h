#pragma once
#include "platform/render/Image.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderTypes.h"

namespace engine::render {

// What draws the queues: OpenGL in a window, nothing headless.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void beginFrame(int width, int height) = 0;
    virtual void drawView(const ViewSetup& view, const FrameLighting& lighting, const RenderQueue& queue) = 0;
    virtual void endFrame() = 0;
    // The frame drawn so far; false when the backend keeps no pixels.
    virtual bool readPixels(Image& out) = 0;
};

// Headless: the same scene walk, culling and batching, and no drawing.
class NullBackend : public RenderBackend {
public:
    void beginFrame(int, int) override {}
    void drawView(const ViewSetup&, const FrameLighting&, const RenderQueue&) override {}
    void endFrame() override {}
    bool readPixels(Image&) override { return false; }
};

}  // namespace engine::render
