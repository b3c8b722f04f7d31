#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "platform/render/RenderTypes.h"

namespace engine {

class Renderer;
class Runtime;

namespace render {
class GlDebugLinePass;
}

// The developer overlay's 3D lines: whoever draws gizmos (the soldiers, the navigation mesh)
// adds lines and spheres each frame while the overlay is shown; they are drawn over the main
// camera's view, depth-tested against the scene, and cleared as the next frame begins. A runtime's
// service; with no GL renderer the lines are only collected (tests read them).
class DebugLines {
public:
    struct Vertex {
        Vec3 position;
        Color color;
    };

    DebugLines(Runtime& runtime, Renderer* renderer);
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    static DebugLines& of(Runtime& runtime);

    bool shown = false;

    void line(const Vec3& from, const Vec3& to, const Color& color);
    // Three circles about the axes: a wire ball.
    void sphere(const Vec3& center, float radius, const Color& color);
    void clear() { vertices_.clear(); }

    // Two vertices a line.
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    int drawView(const render::ViewSetup& view);

    Runtime& runtime_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<render::GlDebugLinePass> gl_;
    std::vector<Vertex> vertices_;
    int pass_ = 0;
    int hook_ = 0;
};

}  // namespace engine
