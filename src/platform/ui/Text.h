#pragma once
#include <string>
#include <utility>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextEnums.h"
#include "platform/ui/TextLayout.h"

namespace engine::ui {

class Font;

// A label. Game code writes `text` whenever the value shown changes (the HUD does so every
// frame). With `bestFit` the drawn size is the largest from `minFontSize` to `maxFontSize`
// that fits the rectangle, and `fontSize` is ignored. `lineSpacing` multiplies the font's
// line height.
class Text : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;
    float lineSpacing = 1;

    void setText(std::string value) { text = std::move(value); }

    TextSettings settings() const;
    // The text set in a rectangle of `size` canvas units; computed again only when the text,
    // its settings, the font or the size changed since the last call.
    const TextLayout& layout(const Font& font, Vec2 size) const { return cache_.get(text, settings(), font, size); }
    int layoutCount() const { return cache_.layoutCount(); }

private:
    mutable TextLayoutCache cache_;
};

}  // namespace engine::ui
