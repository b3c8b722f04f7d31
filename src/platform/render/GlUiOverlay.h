#pragma once
#include "platform/render/GlUiRenderer.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

class Renderer;
class Runtime;

namespace render {

// The runtime's UI, drawn by a GL renderer over its cameras each frame: the canvases become a
// draw list (reusing its storage) that goes to the GPU. A runtime's service, installed after
// the Renderer and so removed before it.
class GlUiOverlay {
public:
    GlUiOverlay(Runtime& runtime, Renderer& renderer);  // throws std::runtime_error from the shaders
    ~GlUiOverlay();
    GlUiOverlay(const GlUiOverlay&) = delete;
    GlUiOverlay& operator=(const GlUiOverlay&) = delete;

    // Needs the runtime's Renderer to draw through OpenGL (a GlBackend); nullptr otherwise, or
    // when the shaders fail (logged).
    static GlUiOverlay* install(Runtime& runtime);

    // What was drawn last frame.
    const ui::UiDrawList& drawList() const { return list_; }
    const GlUiRenderer& gl() const { return gl_; }

private:
    void draw(int width, int height);

    Runtime& runtime_;
    Renderer& renderer_;
    int overlay_ = 0;
    ui::UiDrawList list_;
    GlUiRenderer gl_;
};

}  // namespace render
}  // namespace engine
