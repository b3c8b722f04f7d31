#pragma once
#include <memory>
#include <vector>

#include "platform/render/ParticleDrawList.h"
#include "platform/render/RenderTypes.h"

namespace engine {

class ParticleSystem;
class Renderer;
class Runtime;

namespace render {
class GlParticlePass;
}

// Draws the runtime's particle systems into each camera's view after its meshes: the live
// particles of the systems on the camera's layers become one draw list, grouped by material
// (one draw each; see-through ones first, systems far to near), which goes to the GPU when the
// renderer draws with OpenGL. A runtime's service, attached to the runtime's renderer by the
// particle registry; a renderer that is replaced or removed first is let go of.
class ParticleRenderer {
public:
    ParticleRenderer(Runtime& runtime, Renderer& renderer);  // throws std::runtime_error from the shader
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Installs it when the runtime has a renderer and no particle renderer for that renderer
    // yet; nullptr when there is no renderer or the shader fails (logged).
    static ParticleRenderer* attach(Runtime& runtime);

    // Fills `list` with what the view shows of the runtime's particles (storage reused).
    void build(const render::ViewSetup& view, render::ParticleDrawList& list);
    // What the last camera drew.
    const render::ParticleDrawList& drawList() const { return list_; }
    bool drawsWithGl() const { return gl_ != nullptr; }

private:
    int drawView(const render::ViewSetup& view);
    void append(const ParticleSystem& system, render::ParticleDrawList& list) const;

    struct Entry {
        const ParticleSystem* system;
        int order;
        float distance;
    };

    Runtime& runtime_;
    Renderer* renderer_;
    int pass_ = 0;
    std::unique_ptr<render::GlParticlePass> gl_;
    render::ParticleDrawList list_;
    std::vector<Entry> entries_;
};

}  // namespace engine
