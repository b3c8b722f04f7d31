#include "platform/render/GlDebugLinePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {
namespace {

const char* const kLineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

const char* const kLineFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;

void main() { fragColor = vColor; }
)";

}  // namespace

GlDebugLinePass::GlDebugLinePass() : program_("debug lines", kLineVertexShader, kLineFragmentShader) {
    viewProjectionU_ = program_.uniform("uViewProjection");
    glGenBuffers(1, &buffer_);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(DebugLines::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DebugLines::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DebugLines::Vertex, color)));
    glBindVertexArray(0);
}

GlDebugLinePass::~GlDebugLinePass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlDebugLinePass::draw(const ViewSetup& view, const DebugLines::Vertex* vertices, std::size_t count) {
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(DebugLines::Vertex));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > capacity_) capacity_ = std::max<GLsizeiptr>(bytes + bytes / 2, 4096);
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
    const PixelRect& r = view.viewport;
    glViewport(r.x, r.y, r.width, r.height);
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjectionU_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
