#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "platform/ui/CanvasLayout.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Font;
class FontLibrary;
class Graphic;
class Image;
class Selectable;
class Text;
struct Sprite;

// What the triangles of a command sample.
enum class UiTexture {
    None,       // nothing: every vertex of the command is plain colour
    Sprite,     // the picture of `UiDrawCommand::sprite`, RGBA, straight alpha
    FontAtlas,  // `UiDrawCommand::font->atlas()`: a one-channel distance field
};

// How a vertex is shaded. Plain-colour quads ignore the texture, so they join whatever
// command is open instead of breaking the batch.
enum class UiShade : int { Color = 0, Texture = 1, DistanceField = 2 };

// Positions in window pixels, origin top-left, y down; uv with v down (row 0 of a picture or of
// the atlas is v 0); colour as authored (sRGB, straight alpha), already multiplied by the
// selectable tint and the canvas groups' alpha; `shade` is a UiShade as a float, for the
// vertex attribute.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    float shade;
};
static_assert(sizeof(UiVertex) == 9 * sizeof(float), "UI vertices must be tightly packed");

struct UiDrawCommand {
    UiTexture texture = UiTexture::None;
    const Sprite* sprite = nullptr;
    const Font* font = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Everything the UI draws this frame, back to front, as indexed triangles. The renderer uploads
// `vertices` and `indices` once and issues one draw per command, in order, with the command's
// texture bound (any texture for None), alpha blending (src alpha, one minus src alpha), no
// depth test and no face culling (a mirrored element turns its triangles round), under an
// orthographic projection of (0, 0)–(width, height) with y down. The fragment, by the vertex's
// shade (sample and take the derivative before branching):
//   t = texture(tex, uv); d = t.r; w = max(fwidth(d), 1e-4);
//   Color:         colour
//   Texture:       colour × t
//   DistanceField: vec4(colour.rgb, colour.a × smoothstep(0.5 − w, 0.5 + w, d))
// A sprite whose picture is not decoded yet may be drawn as plain colour.
class UiDrawList {
public:
    // Walks the runtime's canvases for a window of this size; texts need the runtime's
    // FontLibrary and are left out without one. Storage is reused from frame to frame.
    void build(Runtime& runtime, int width, int height);

    std::span<const UiVertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const UiDrawCommand> commands() const { return commands_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The ring round the widget a gamepad has focused, in canvas units outside its rectangle.
    static constexpr float kFocusGap = 6;
    static constexpr float kFocusWidth = 5;
    static constexpr Color kFocusColor{1.0f, 0.83f, 0.35f, 1.0f};
    static constexpr Color kFocusGlow{1.0f, 0.83f, 0.35f, 0.35f};

private:
    struct Corner {
        Vec2 position;  // in the element's frame
        Vec2 uv;
    };

    void collectTints();
    Color tintOf(const Graphic& graphic) const;
    void drawElement(const CanvasLayout::Element& element, const FontLibrary* fonts);
    void drawGraphic(const Graphic& graphic, const ComponentKind& kind, const CanvasLayout::Element& element,
                     const FontLibrary* fonts);
    void addTint(const Selectable& selectable, const CanvasLayout::Element& element);
    void drawFocusRing(const Selectable& focused);
    void drawImage(const Image& image, const Rect& rect, Color color);
    void drawFilled(const Image& image, const Rect& rect);
    void drawRadial(const Image& image, const Rect& rect);
    void drawSliced(const Sprite& sprite, const Rect& rect);
    void drawText(const Text& text, const Rect& rect, Color color, const FontLibrary& fonts);

    void use(UiTexture texture, const Sprite* sprite, const Font* font);
    void quad(const Rect& rect, Vec2 uvMin, Vec2 uvMax);  // uvMin at the rectangle's top-left
    void fan(std::span<const Corner> ring);                // ring[0] is the hub
    std::uint32_t vertex(const Corner& corner);

    CanvasLayout layout_;
    struct Tint {
        const Graphic* graphic;
        std::size_t order;  // the first selectable naming a graphic wins
        Color color;
    };
    std::vector<Tint> tints_;
    std::vector<Corner> ring_;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
    int width_ = 0;
    int height_ = 0;

    // The element being drawn.
    Affine2 toCanvas_;
    float scale_ = 1;
    Color color_;
    float shade_ = 0;
};

}  // namespace engine::ui
