/*
 * Draws UI commands with one shader whose per-vertex shade value picks plain colour, picture or
 * text, so the program stays the same for the whole list. The draw call uploads the geometry, sets
 * the shared state, then looks up a texture for each command. Font and sprite textures are cached
 * by the object's address; whatever has no texture of its own gets a single white pixel.
 * Capacities and caches persist between draws, while the draw count starts again each time.
 */
#include "platform/render/GlUiRenderer.h"

#include <algorithm>

#include "platform/render/SpriteImages.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace engine::render {
namespace {

// Window pixels (y down) to clip space; the vertex layout is UiVertex's.
const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShade;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out float vShade;

void main() {
    vUv = aUv;
    vColor = aColor;
    vShade = aShade;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Plain colour, a tinted picture, or text from the distance field with an edge a pixel wide at
// any size. The texture is sampled and differentiated before branching, where derivatives are
// still defined.
const char* const kUiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vShade;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 t = texture(uTexture, vUv);
    float d = t.r;
    float w = max(fwidth(d), 1e-4);
    if (vShade < 0.5) fragColor = vColor;
    else if (vShade < 1.5) fragColor = vColor * t;
    else fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)";

GLuint makeTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel atlas 10
    // pixels wide would be read as 12 bytes a row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps; without this the
    // texture would be incomplete and not sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Grows a buffer's store to hold `bytes` (with room to spare), or orphans it so the driver may
// keep drawing from last frame's, then fills it.
void fill(GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes, const void* data) {
    // The capacity only grows: 5000 bytes reserve 7500, while 100 bytes reserve the minimum of
    // 4096. Later lists that fit keep the same size.
    if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes + bytes / 2, 4096);
    glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace

// The program is built in the initializer, so a shader failure throws before this body creates any
// GL object that the destructor, which would not run, had to free.
GlUiRenderer::GlUiRenderer() : program_("ui", kUiVertexShader, kUiFragmentShader) {
    screenSize_ = program_.uniform("uScreenSize");
    glUseProgram(program_.id());
    // Sampler uniforms are set on the program in use, hence the bind around it. Unit 0 matches the
    // GL_TEXTURE0 that draw() activates.
    glUniform1i(program_.uniform("uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array records this binding, but not the GL_ARRAY_BUFFER one; the attribute
    // pointers below capture the vertex buffer instead. That is why upload() binds only the vertex
    // buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ui::UiVertex));
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ui::UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ui::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ui::UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ui::UiVertex, shade)));
    glBindVertexArray(0);

    // White leaves a tinted picture at its vertex colour, and in the text branch its red of 1 lies
    // past the edge, giving full coverage. Either way the shape draws as plain colour.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = makeTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
}

GlUiRenderer::~GlUiRenderer() {
    for (const auto& [font, id] : fontTextures_) glDeleteTextures(1, &id);
    for (const auto& [sprite, id] : spriteTextures_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

// The atlas is uploaded once per font address, so it must be complete when the font is first
// drawn.
GLuint GlUiRenderer::fontTexture(const ui::Font& font) {
    for (const auto& [f, id] : fontTextures_)
        if (f == &font) return id;
    const ui::FontAtlas& atlas = font.atlas();
    // The fallback is not cached, so an atlas that is still empty is looked at again on the next
    // use.
    if (atlas.width <= 0 || atlas.height <= 0) return white_;
    const GLuint id = makeTexture(GL_R8, GL_RED, atlas.width, atlas.height, atlas.pixels.data());
    fontTextures_.emplace_back(&font, id);
    return id;
}

GLuint GlUiRenderer::spriteTexture(const ui::Sprite* sprite, const SpriteImages* sprites) {
    // Once cached, a sprite's texture is returned without consulting `sprites` again. A missing or
    // empty picture is not cached, so one that is decoded later appears at the next draw.
    if (const auto it = spriteTextures_.find(sprite); it != spriteTextures_.end()) return it->second;
    const Image* image = sprites ? sprites->find(sprite) : nullptr;
    if (!image || image->empty()) return white_;
    const GLuint id = makeTexture(GL_RGBA8, GL_RGBA, image->width, image->height, image->pixels.data());
    spriteTextures_.emplace(sprite, id);
    return id;
}

void GlUiRenderer::upload(const ui::UiDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    fill(GL_ARRAY_BUFFER, vertexCapacity_, static_cast<GLsizeiptr>(list.vertices().size_bytes()), list.vertices().data());
    // The element buffer belongs to the vertex array, which is bound.
    fill(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, static_cast<GLsizeiptr>(list.indices().size_bytes()),
         list.indices().data());
}

void GlUiRenderer::draw(const ui::UiDrawList& list, const SpriteImages* sprites) {
    drawCalls_ = 0;
    // The count is already reset, so a skipped list reports 0 draws. The size test also keeps the
    // vertex shader from dividing by zero.
    if (list.commands().empty() || list.width() <= 0 || list.height() <= 0) return;

    glBindVertexArray(vao_);
    upload(list);
    glUseProgram(program_.id());
    // The shader divides by this size: on an 800 by 600 window, pixel (400, 150) lands at clip
    // position (0, 0.5).
    glUniform2f(screenSize_, static_cast<float>(list.width()), static_cast<float>(list.height()));
    glViewport(0, 0, list.width(), list.height());
    // The scene may have left these tests on. All UI vertices share one depth, so command order
    // alone decides what covers what, and the shader's y flip reverses triangle winding, which
    // culling would act on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over the scene; the framebuffer's alpha builds up as coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    for (const ui::UiDrawCommand& command : list.commands()) {
        if (command.indexCount == 0) continue;
        GLuint texture = white_;
        if (command.texture == ui::UiTexture::FontAtlas && command.font) texture = fontTexture(*command.font);
        else if (command.texture == ui::UiTexture::Sprite) texture = spriteTexture(command.sprite, sprites);
        glBindTexture(GL_TEXTURE_2D, texture);
        // With an element buffer bound, the pointer argument is a byte offset into it: firstIndex
        // 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(command.firstIndex) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

}  // namespace engine::render
