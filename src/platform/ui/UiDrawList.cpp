#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/Runtime.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The largest rectangle of the sprite's proportions inside `rect`, centred.
Rect fitAspect(const Rect& rect, const Sprite* sprite) {
    // The negated comparisons also catch NaN, and they keep zero sizes out of the divisions below.
    if (!sprite || !(sprite->size.x > 0) || !(sprite->size.y > 0) || !(rect.width > 0) || !(rect.height > 0)) return rect;
    const float aspect = sprite->size.x / sprite->size.y;
    Rect out = rect;
    // A square sprite in a 100 by 50 rectangle has aspect 1 against 2, so the width becomes 50 and
    // x moves in by 25.
    if (rect.width / rect.height > aspect) out.width = rect.height * aspect;
    else out.height = rect.width / aspect;
    out.x += (rect.width - out.width) * 0.5f;
    out.y += (rect.height - out.height) * 0.5f;
    return out;
}

// Where a ray from the centre of the square [-1, 1]² at `degrees` leaves it.
Vec2 squareEdge(float degrees) {
    const float radians = degrees * kPi / 180;
    const Vec2 d{std::cos(radians), std::sin(radians)};
    // Dividing by the larger component puts it at 1 or -1: 0° gives (1, 0), 45° gives (1, 1).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void UiDrawList::build(Runtime& runtime, int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    if (width_ == 0 || height_ == 0) return;
    layout_.build(CanvasRegistry::of(runtime), width_, height_);
    collectTints();
    const FontLibrary* fonts = runtime.services().find<FontLibrary>();
    for (const auto& element : layout_.elements())
        if (element.graphics > 0) drawElement(element, fonts);
    if (const auto* focus = runtime.services().find<FocusNavigator>())
        if (const Selectable* focused = focus->focused()) drawFocusRing(*focused);
    if (!commands_.empty() && commands_.back().indexCount == 0) commands_.pop_back();
}

// A selectable tints its target graphic by its state, wherever in the tree that graphic is.
void UiDrawList::collectTints() {
    tints_.clear();
    for (const auto& element : layout_.elements()) {
        // With one selectable the element already points to it; the component list is walked only
        // when there are several.
        if (element.selectables == 1) {
            addTint(*element.selectable, element);
        } else if (element.selectables > 1) {
            for (const auto& component : element.object->components())
                if (layout_.kinds().of(*component).selectable && component->isActiveAndEnabled())
                    addTint(static_cast<const Selectable&>(*component), element);
        }
    }
    // std::less gives a total order even for unrelated pointers. std::sort is not stable, so
    // `order` is what keeps entries for the same graphic in the order they were found.
    std::sort(tints_.begin(), tints_.end(), [](const Tint& a, const Tint& b) {
        return a.graphic != b.graphic ? std::less<const Graphic*>()(a.graphic, b.graphic) : a.order < b.order;
    });
}

void UiDrawList::addTint(const Selectable& selectable, const CanvasLayout::Element& element) {
    const Graphic* target = selectable.targetGraphic.get();
    // Without a target a selectable tints its own object's graphic.
    if (!target) target = element.graphic;
    if (!target) return;
    const bool usable = selectable.interactable && element.interactable;
    const SelectionState state = usable ? selectable.pointerState() : SelectionState::Disabled;
    tints_.push_back({target, tints_.size(), selectable.colorFor(state)});
}

Color UiDrawList::tintOf(const Graphic& graphic) const {
    // Lands on the first entry of the graphic's run, which is the earliest selectable.
    const auto it = std::lower_bound(tints_.begin(), tints_.end(), &graphic, [](const Tint& entry, const Graphic* g) {
        return std::less<const Graphic*>()(entry.graphic, g);
    });
    return it != tints_.end() && it->graphic == &graphic ? it->color : Color{};
}

void UiDrawList::drawElement(const CanvasLayout::Element& element, const FontLibrary* fonts) {
    toCanvas_ = element.frame.toCanvas;
    scale_ = layout_.canvases()[static_cast<std::size_t>(element.canvas)].scale;
    if (element.graphics == 1) {
        drawGraphic(*element.graphic, element.graphicKind, element, fonts);
        return;
    }
    for (const auto& component : element.object->components()) {
        const ComponentKind kind = layout_.kinds().of(*component);
        if (kind.graphic && component->isActiveAndEnabled())
            drawGraphic(static_cast<const Graphic&>(*component), kind, element, fonts);
    }
}

void UiDrawList::drawGraphic(const Graphic& graphic, const ComponentKind& kind, const CanvasLayout::Element& element,
                             const FontLibrary* fonts) {
    Color color = times(graphic.color, tintOf(graphic));
    color.a *= element.alpha;
    // Leaves before use() is called, so an invisible graphic cannot split a batch. A NaN alpha is
    // skipped as well.
    if (!(color.a > 0)) return;
    if (kind.image) drawImage(static_cast<const Image&>(graphic), element.frame.rect, color);
    else if (kind.text && fonts) drawText(static_cast<const Text&>(graphic), element.frame.rect, color, *fonts);
}

// Over everything else: the focused widget can be reached, so nothing covers it that matters.
void UiDrawList::drawFocusRing(const Selectable& focused) {
    const auto it = std::find_if(layout_.elements().begin(), layout_.elements().end(),
                                 [&](const CanvasLayout::Element& e) { return e.object == &focused.gameObject(); });
    if (it == layout_.elements().end()) return;
    toCanvas_ = it->frame.toCanvas;
    scale_ = layout_.canvases()[static_cast<std::size_t>(it->canvas)].scale;
    use(UiTexture::None, nullptr, nullptr);
    const Rect& r = it->frame.rect;
    const auto ring = [&](float gap, float width, Color color) {
        color_ = color;
        const Rect o{r.x - gap - width, r.y - gap - width, r.width + 2 * (gap + width), r.height + 2 * (gap + width)};
        quad({o.x, o.y, o.width, width}, {0, 0}, {1, 1});
        quad({o.x, o.yMax() - width, o.width, width}, {0, 0}, {1, 1});
        quad({o.x, o.y + width, width, o.height - 2 * width}, {0, 0}, {1, 1});
        quad({o.xMax() - width, o.y + width, width, o.height - 2 * width}, {0, 0}, {1, 1});
    };
    ring(kFocusGap + kFocusWidth, kFocusWidth, kFocusGlow);
    ring(kFocusGap, kFocusWidth, kFocusColor);
}

void UiDrawList::drawImage(const Image& image, const Rect& rect, Color color) {
    color_ = color;
    const Sprite* sprite = image.sprite.get();
    use(sprite ? UiTexture::Sprite : UiTexture::None, sprite, nullptr);
    switch (image.type) {
        case ImageType::Simple:
            quad(image.preserveAspect ? fitAspect(rect, sprite) : rect, {0, 0}, {1, 1});
            break;
        case ImageType::Sliced:
            // Slicing divides the borders by the sprite's size, hence the positive sizes; without
            // a border a single quad does.
            if (sprite && sprite->size.x > 0 && sprite->size.y > 0 && sprite->border != Vec4(0)) drawSliced(*sprite, rect);
            else quad(rect, {0, 0}, {1, 1});
            break;
        case ImageType::Filled:
            drawFilled(image, image.preserveAspect ? fitAspect(rect, sprite) : rect);
            break;
    }
}

void UiDrawList::drawFilled(const Image& image, const Rect& rect) {
    const float f = image.fillAmount();
    if (f <= 0) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            const bool fromRight = image.fillOrigin == FillOrigin::Right;
            const float w = rect.width * f;
            // The uv range is cut along with the shape, so the picture is uncovered, not squeezed.
            // At 0.25 from the right of a 100 wide rectangle, the last 25 units show u from 0.75
            // to 1.
            quad({fromRight ? rect.xMax() - w : rect.x, rect.y, w, rect.height}, {fromRight ? 1 - f : 0, 0},
                 {fromRight ? 1 : f, 1});
            break;
        }
        case FillMethod::Vertical: {
            const bool fromTop = image.fillOrigin == FillOrigin::Top;
            const float h = rect.height * f;
            // v runs down while y runs up, so a quarter filled from the bottom shows v from 0.75
            // to 1.
            quad({rect.x, fromTop ? rect.yMax() - h : rect.y, rect.width, h}, {0, fromTop ? 0 : 1 - f},
                 {1, fromTop ? f : 1});
            break;
        }
        case FillMethod::Radial360:
            if (f >= 1) quad(rect, {0, 0}, {1, 1});
            else drawRadial(image, rect);
            break;
    }
}

// The filled part of a clock sweep from the origin side, in the square the rectangle maps to,
// so a quarter fills one quadrant whatever the rectangle's proportions.
void UiDrawList::drawRadial(const Image& image, const Rect& rect) {
    float start = 270;
    switch (image.fillOrigin) {
        case FillOrigin::Left: start = 180; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 90; break;
        case FillOrigin::Bottom: start = 270; break;
    }
    const float direction = image.fillClockwise ? -1.0f : 1.0f;  // y is up: clockwise turns negative
    const float sweep = 360 * image.fillAmount();
    // The square's corners sit every 90° from 45°; the first one the sweep meets comes after
    // `firstCorner` degrees of it.
    const float firstCorner = std::fmod((45 - start) * direction + 720, 90.0f);

    const auto corner = [&](Vec2 q) {
        // Maps the square onto the rectangle and flips v: (-1, 1) becomes the top-left corner with
        // uv (0, 0).
        return Corner{rect.center() + q * rect.size() * 0.5f, {(q.x + 1) * 0.5f, (1 - q.y) * 0.5f}};
    };
    ring_.clear();
    ring_.push_back(corner({0, 0}));
    ring_.push_back(corner(squareEdge(start)));
    // Corners are added so the outline follows the rectangle instead of cutting across it. Each
    // start side is 45° from the next corner in either direction, so a fill of 0.6 sweeps 216° and
    // adds those at 45° and 135° before the end point. The strict comparison keeps a corner at the
    // very end from being added twice.
    for (float along = firstCorner > 0 ? firstCorner : 90; along < sweep; along += 90)
        ring_.push_back(corner(squareEdge(start + direction * along)));
    ring_.push_back(corner(squareEdge(start + direction * sweep)));
    fan(ring_);
}

// Nine pieces: the corners keep the sprite's border size (shrunk together when the rectangle
// is smaller than the borders), the edges stretch along, the middle both ways.
void UiDrawList::drawSliced(const Sprite& sprite, const Rect& rect) {
    Vec4 border = glm::max(sprite.border, Vec4(0));
    const float fitX = border.x + border.z > rect.width ? rect.width / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > rect.height ? rect.height / (border.y + border.w) : 1.0f;
    // One factor serves both axes so the corners keep their proportions: borders of 30 and 30 in a
    // width of 40 give 2/3, making each 20 wide if the height fits.
    const float fit = std::max(0.0f, std::min(fitX, fitY));
    const std::array<float, 4> xs{rect.x, rect.x + border.x * fit, rect.xMax() - border.z * fit, rect.xMax()};
    const std::array<float, 4> ys{rect.y, rect.y + border.y * fit, rect.yMax() - border.w * fit, rect.yMax()};
    // The uv cuts use the unshrunk border, so a shrunken corner still shows its whole part of the
    // picture.
    const std::array<float, 4> us{0, border.x / sprite.size.x, 1 - border.z / sprite.size.x, 1};
    const std::array<float, 4> vs{1, 1 - border.y / sprite.size.y, border.w / sprite.size.y, 0};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t col = 0; col < 3; ++col) {
            const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A side without a border gives an empty row or column, and so does the middle when
            // the borders use up the rectangle.
            if (piece.width <= 0 || piece.height <= 0) continue;
            quad(piece, {us[col], vs[row + 1]}, {us[col + 1], vs[row]});
        }
}

void UiDrawList::drawText(const Text& text, const Rect& rect, Color color, const FontLibrary& fonts) {
    if (text.text.empty()) return;
    const Font& font = fonts.font(text.fontStyle);
    const TextLayout& laid = text.layout(font, rect.size());
    if (laid.glyphs.empty()) return;
    color_ = color;
    use(UiTexture::FontAtlas, nullptr, &font);
    // Glyph quads are relative to the rectangle's lower-left corner, so its position is added
    // here.
    for (const GlyphQuad& g : laid.glyphs)
        quad({rect.x + g.rect.x, rect.y + g.rect.y, g.rect.width, g.rect.height}, g.uvMin, g.uvMax);
}

void UiDrawList::use(UiTexture texture, const Sprite* sprite, const Font* font) {
    const UiShade shade = texture == UiTexture::None      ? UiShade::Color
                          : texture == UiTexture::Sprite ? UiShade::Texture
                                                         : UiShade::DistanceField;
    // Set before the early returns below, because vertices that join an open command still need
    // their own shade.
    shade_ = static_cast<float>(shade);
    if (!commands_.empty()) {
        UiDrawCommand& last = commands_.back();
        if (texture == UiTexture::None) return;  // plain colour draws with any texture bound
        if (last.texture == texture && last.sprite == sprite && last.font == font) return;
        // A command holding only plain colour can adopt a texture, since its vertices ignore it. A
        // plain panel, a sprite, another plain panel and the same sprite again therefore fit in
        // one command. An empty command can be reassigned because its firstIndex is still the end
        // of the index list.
        if (last.texture == UiTexture::None || last.indexCount == 0) {
            last.texture = texture;
            last.sprite = sprite;
            last.font = font;
            return;
        }
    }
    commands_.push_back({texture, sprite, font, static_cast<std::uint32_t>(indices_.size()), 0});
}

std::uint32_t UiDrawList::vertex(const Corner& corner) {
    const Vec2 c = toCanvas_.apply(corner.position);
    // Scales canvas units to pixels and flips y: in a 720 pixel high window, canvas y 100 at scale
    // 2 lands at 520.
    vertices_.push_back({{c.x * scale_, static_cast<float>(height_) - c.y * scale_}, corner.uv, color_, shade_});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UiDrawList::quad(const Rect& r, Vec2 uvMin, Vec2 uvMax) {
    // Corners run from the lower left through the lower right; the lower ones take uvMax.y because
    // v grows downwards. The two triangles share the diagonal from a to c.
    const std::uint32_t a = vertex({{r.x, r.y}, {uvMin.x, uvMax.y}});
    const std::uint32_t b = vertex({{r.xMax(), r.y}, {uvMax.x, uvMax.y}});
    const std::uint32_t c = vertex({{r.xMax(), r.yMax()}, {uvMax.x, uvMin.y}});
    const std::uint32_t d = vertex({{r.x, r.yMax()}, {uvMin.x, uvMin.y}});
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
    commands_.back().indexCount += 6;
}

void UiDrawList::fan(std::span<const Corner> ring) {
    // The ring is not closed: n points give n - 2 triangles, so five points give three, and fewer
    // than three give none.
    if (ring.size() < 3) return;
    const std::uint32_t hub = vertex(ring[0]);
    std::uint32_t previous = vertex(ring[1]);
    for (std::size_t i = 2; i < ring.size(); ++i) {
        const std::uint32_t next = vertex(ring[i]);
        indices_.insert(indices_.end(), {hub, previous, next});
        commands_.back().indexCount += 3;
        previous = next;
    }
}

}  // namespace engine::ui
