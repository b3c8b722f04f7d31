#pragma once
#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/DebugLines.h"
#include "platform/render/GlShaders.h"
#include "platform/render/RenderTypes.h"

namespace engine::render {

// Draws the developer overlay's lines with OpenGL: one upload, one draw of GL_LINES,
// depth-tested against the scene without writing depth. Create it with the context current.
class GlDebugLinePass {
public:
    GlDebugLinePass();  // throws std::runtime_error when the shader fails
    ~GlDebugLinePass();
    GlDebugLinePass(const GlDebugLinePass&) = delete;
    GlDebugLinePass& operator=(const GlDebugLinePass&) = delete;

    void draw(const ViewSetup& view, const DebugLines::Vertex* vertices, std::size_t count);

private:
    GlProgram program_;
    GLuint buffer_ = 0;
    GLuint vao_ = 0;
    GLsizeiptr capacity_ = 0;
    GLint viewProjectionU_ = -1;
};

}  // namespace engine::render
