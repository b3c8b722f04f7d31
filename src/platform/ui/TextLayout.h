#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextEnums.h"

namespace engine::ui {

class Font;
struct Glyph;

// How a text is set: the Text widget's fields that shape its layout.
struct TextSettings {
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;
    float lineSpacing = 1;
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// One drawn character: its quad relative to the lower-left corner of the text's rectangle, in
// canvas units with y up, and where it sits in the font's atlas.
struct GlyphQuad {
    Rect rect;
    Vec2 uvMin{0}, uvMax{0};
};

struct TextLayout {
    float fontSize = 0;  // what it was set at: the fitted size under best fit
    int lineCount = 0;
    Rect bounds;         // the advance box of the lines, in the quads' frame
    std::vector<GlyphQuad> glyphs;

    // Working storage, kept so that laying out again allocates nothing.
    struct Char {
        const Glyph* glyph = nullptr;  // nullptr for a line break
        float kernBefore = 0;          // ems, against the character before it
        bool space = false;
    };
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0;
    };
    std::vector<Char> chars;
    std::vector<Line> lines;
};

// Sets `text` (UTF-8) in a rectangle of `size` canvas units: lines break at '\n' and, with
// wrapping, before a word that would cross the right edge (a word longer than the line breaks
// where it must). Lines that do not fit below the rectangle are still laid out. Under best fit
// the size is the largest from minFontSize to maxFontSize at which the text fits (minFontSize
// when none does).
void layoutText(std::string_view text, const TextSettings& settings, const Font& font, Vec2 size, TextLayout& out);

// Remembers a text's last layout, so a text that is rewritten every frame with the same value
// is not set again.
class TextLayoutCache {
public:
    const TextLayout& get(std::string_view text, const TextSettings& settings, const Font& font, Vec2 size);
    // How many times a layout was actually computed.
    int layoutCount() const { return layouts_; }

private:
    std::string text_;
    TextSettings settings_;
    const Font* font_ = nullptr;
    Vec2 size_{0};
    TextLayout layout_;
    int layouts_ = 0;
};

}  // namespace engine::ui
