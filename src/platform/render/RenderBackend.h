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
    // False when nothing would look at the views' draw lists, so the renderer need not build them.
    virtual bool drawsViews() const { return true; }
};

// No drawing. Headless games skip the scene walk too (`Queues::Skip`); tests and benchmarks keep
// it to see the culling and batching.
class NullBackend : public RenderBackend {
public:
    enum class Queues { Build, Skip };
    explicit NullBackend(Queues queues = Queues::Build) : queues_(queues) {}

    void beginFrame(int, int) override {}
    void drawView(const ViewSetup&, const FrameLighting&, const RenderQueue&) override {}
    void endFrame() override {}
    bool readPixels(Image&) override { return false; }
    bool drawsViews() const override { return queues_ == Queues::Build; }

private:
    Queues queues_;
};

}  // namespace engine::render
