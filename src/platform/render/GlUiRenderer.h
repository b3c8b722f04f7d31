#pragma once
#include <epoxy/gl.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/GlShaders.h"

namespace engine {
class SpriteImages;
namespace ui {
class Font;
class UiDrawList;
struct Sprite;
}  // namespace ui
}  // namespace engine

namespace engine::render {

// Draws a UI draw list over whatever the current framebuffer holds: one upload of the vertices
// and indices per frame, one draw per command. Font atlases and sprite pictures are uploaded on
// first use and kept, so the fonts must outlive the renderer. Create it with the GL context
// current and destroy it before the context goes.
class GlUiRenderer {
public:
    GlUiRenderer();  // throws std::runtime_error when the shaders do not build
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // `sprites` holds the decoded pictures; a sprite without one draws as plain colour.
    void draw(const ui::UiDrawList& list, const SpriteImages* sprites);

    // In the latest draw.
    int drawCalls() const { return drawCalls_; }
    std::size_t uploadedTextures() const { return fontTextures_.size() + spriteTextures_.size(); }

private:
    void upload(const ui::UiDrawList& list);
    GLuint fontTexture(const ui::Font& font);
    GLuint spriteTexture(const ui::Sprite* sprite, const SpriteImages* sprites);

    GlProgram program_;
    GLint screenSize_ = -1;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizeiptr vertexCapacity_ = 0;
    GLsizeiptr indexCapacity_ = 0;
    GLuint white_ = 0;
    std::vector<std::pair<const ui::Font*, GLuint>> fontTextures_;
    std::unordered_map<const ui::Sprite*, GLuint> spriteTextures_;
    int drawCalls_ = 0;
};

}  // namespace engine::render
