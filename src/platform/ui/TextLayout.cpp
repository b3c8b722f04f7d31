/*
 * Turns UTF-8 text into positioned glyph quads in three passes: decode it into characters, break
 * those into lines for a font size, then place each line by its anchor. Decoded characters carry
 * measures in ems, so best fit decodes once and repeats only the line breaking while it searches.
 * The passes share the caller's TextLayout as storage, and the lines left in it belong to the size
 * tried last. The cache skips all of this when text, settings, font and size equal those of its
 * last layout.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Font.h"

namespace engine::ui {

namespace {

constexpr float kFitSlack = 0.01f;  // canvas units: rounding must not make a fitting text overflow

// Glyphs are kept by pointer, so the result is usable only while the font keeps them in place.
void decode(std::string_view text, const Font& font, std::vector<TextLayout::Char>& chars) {
    chars.clear();
    const Glyph* previous = nullptr;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = nextCodepoint(text, at);
        // Leaves no character behind, so "\r\n" gives a single line break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            chars.push_back({});
            previous = nullptr;
            continue;
        }
        if (c == U'\t') c = U' ';
        const Glyph& g = font.glyph(c);
        chars.push_back({&g, previous ? font.kerning(*previous, g) : 0.0f, c == U' ' || c == 0xA0});
        previous = &g;
    }
}

// Splits the characters into lines for a font size of `em` canvas units. A line's width ends
// at its last character that is not a space.
void breakLines(TextLayout& out, float em, float maxWidth) {
    out.lines.clear();
    const auto& chars = out.chars;
    const std::size_t n = chars.size();
    std::size_t begin = 0;
    while (true) {
        float pen = 0, width = 0;
        // A '\n' as the last character sets next to n, not n + 1, so the loop runs once more and
        // adds an empty line: "a\n" gives the lines [0, 1) and [2, 2).
        std::size_t end = n, next = n + 1;  // past the end: this is the last line
        std::size_t breakAt = 0;
        float widthAtBreak = 0;
        bool canBreak = false;
        for (std::size_t i = begin; i < n; ++i) {
            const auto& c = chars[i];
            if (!c.glyph) {
                end = i;
                next = i + 1;
                break;
            }
            // The first character of a line drops its kerning, since its neighbour is on the line
            // above. layoutText places glyphs by the same rule; the two must agree or the widths
            // are wrong.
            const float step = (i > begin ? c.kernBefore * em : 0.0f) + c.glyph->advance * em;
            if (c.space) {
                // Only the first space of a run records a break, so the line ends before the whole
                // run. canBreak implies an earlier space on this line, which makes i - 1 valid.
                if (!canBreak || !chars[i - 1].space) {
                    breakAt = i;
                    widthAtBreak = width;
                }
                canBreak = true;
            } else if (i > begin && pen + step > maxWidth + kFitSlack) {
                // Spaces never overflow, they hang past the edge. Requiring i > begin leaves at
                // least one character on a line however small maxWidth is, so the outer loop moves
                // on.
                end = canBreak ? breakAt : i;
                width = canBreak ? widthAtBreak : width;
                next = end;
                while (next < n && chars[next].glyph && chars[next].space) ++next;
                if (next == n) next = n + 1;  // only spaces were left
                break;
            }
            pen += step;
            if (!c.space) width = pen;
        }
        out.lines.push_back({begin, end, width});
        if (next > n) break;
        begin = next;
    }
}

// Line spacing stretches only the steps between baselines: three lines take the first line's
// height plus two steps. `lines` must be at least 1, which breakLines ensures even for no
// characters, because the subtraction is unsigned.
float blockHeight(const Font& font, float em, float lineSpacing, std::size_t lines) {
    const float first = (font.ascent() - font.descent()) * em;
    return first + static_cast<float>(lines - 1) * font.lineHeight() * em * lineSpacing;
}

bool fits(TextLayout& out, const Font& font, const TextSettings& s, float em, Vec2 size) {
    // An infinite width leaves '\n' as the only cause of a break.
    breakLines(out, em, s.wrap ? size.x : std::numeric_limits<float>::infinity());
    float widest = 0;
    for (const auto& line : out.lines) widest = std::max(widest, line.width);
    return widest <= size.x + kFitSlack && blockHeight(font, em, s.lineSpacing, out.lines.size()) <= size.y + kFitSlack;
}

float fittedSize(TextLayout& out, const Font& font, const TextSettings& s, Vec2 size) {
    // A minimum above the maximum gives way to it: 30 and 20 search only 20. Sizes below 1 are
    // raised to 1.
    int low = std::max(1, std::min(s.minFontSize, s.maxFontSize));
    int high = std::max(low, s.maxFontSize);
    if (!fits(out, font, s, static_cast<float>(low), size)) return static_cast<float>(low);
    // `low` is a size known to fit, and sizes above a failed one are not tried, so fitting is
    // taken to be monotonic.
    while (low < high) {
        // Rounds up so that the range shrinks: with 10 and 11 left it tries 11, while rounding
        // down would retry 10 forever.
        const int mid = low + (high - low + 1) / 2;
        if (fits(out, font, s, static_cast<float>(mid), size)) low = mid;
        else high = mid - 1;
    }
    return static_cast<float>(low);
}

float horizontalStart(TextAnchor a, float width, float lineWidth) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return (width - lineWidth) * 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return width - lineWidth;
        default: return 0;
    }
}

// Gives the y of the block's top edge, measured up from the rectangle's bottom. For height 100 and
// block 40 that is 100 for upper, 70 for middle and 40 for lower anchors.
float blockTop(TextAnchor a, float height, float block) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return (height + block) * 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return block;
        default: return height;
    }
}

}  // namespace

void layoutText(std::string_view text, const TextSettings& s, const Font& font, Vec2 size, TextLayout& out) {
    out.glyphs.clear();
    out.lineCount = 0;
    out.bounds = {};
    decode(text, font, out.chars);
    float em = s.bestFit ? fittedSize(out, font, s, size) : s.fontSize;
    if (!std::isfinite(em) || em <= 0) em = 0;
    out.fontSize = em;
    if (em == 0 || out.chars.empty()) return;
    // Needed after best fit too: if 11 fails and 10 is chosen, the stored lines may still be those
    // of 11.
    breakLines(out, em, s.wrap ? size.x : std::numeric_limits<float>::infinity());

    const float lineSpacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
    const float block = blockHeight(font, em, lineSpacing, out.lines.size());
    const float top = blockTop(s.alignment, size.y, block);
    const float step = font.lineHeight() * em * lineSpacing;
    float baseline = top - font.ascent() * em;
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    for (const auto& line : out.lines) {
        const float x0 = horizontalStart(s.alignment, size.x, line.width);
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x0 + line.width);
        float pen = x0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const auto& c = out.chars[i];
            if (i > line.begin) pen += c.kernBefore * em;
            const Glyph& g = *c.glyph;
            // Blank glyphs get no quad but still move the pen.
            if (!g.blank())
                out.glyphs.push_back({{pen + g.left * em, baseline + g.bottom * em, (g.right - g.left) * em,
                                       (g.top - g.bottom) * em},
                                      g.uvMin, g.uvMax});
            pen += g.advance * em;
        }
        baseline -= step;
    }
    out.lineCount = static_cast<int>(out.lines.size());
    out.bounds = {minX, top - block, maxX - minX, block};
}

const TextLayout& TextLayoutCache::get(std::string_view text, const TextSettings& settings, const Font& font, Vec2 size) {
    // The font is compared by address, so a change inside the same font object goes unnoticed. The
    // returned reference is to the cache's own layout, which the next miss overwrites.
    if (font_ == &font && size_ == size && settings_ == settings && text_ == text) return layout_;
    text_.assign(text);
    settings_ = settings;
    font_ = &font;
    size_ = size;
    layoutText(text, settings, font, size, layout_);
    ++layouts_;
    return layout_;
}

}  // namespace engine::ui
