#pragma once
#include <epoxy/gl.h>

#include "platform/render/GlShaders.h"
#include "platform/render/ParticleDrawList.h"
#include "platform/render/RenderTypes.h"

namespace engine::render {

// Draws a camera's particles with OpenGL: every instance goes up in one buffer upload, then
// one instanced draw of a camera-facing quad per batch (material), depth-tested against the
// scene without writing depth. Create it with the context current and destroy it before the
// context goes.
class GlParticlePass {
public:
    GlParticlePass();  // throws std::runtime_error when the shader fails
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    // Into the view's viewport, over what the backend drew for it.
    void draw(const ViewSetup& view, const ParticleDrawList& list);
    // The instance upload alone (draw does it too).
    void upload(const ParticleDrawList& list);

private:
    void pointAttributes(std::uint32_t firstInstance);

    GlProgram program_;
    GLuint buffer_ = 0;
    GLuint vao_ = 0;
    GLsizeiptr capacity_ = 0;
    GLint viewU_ = -1;
    GLint projectionU_ = -1;
    GLint shapeU_ = -1;
};

}  // namespace engine::render
