/*
 * Turns a TrueType font into glyph metrics and one distance field atlas for a fixed set of
 * characters. Loading checks the header, measures the glyphs and packs their places, and then, if
 * pixels are wanted, takes them from the disk cache or bakes them. Metrics are kept in ems, so
 * multiplying by a text size gives pixels. Lookups after that go from a character to its glyph or
 * to a fallback, and the UTF-8 decoder at the end turns malformed text into the replacement
 * character.
 */
#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "platform/ui/FontAtlasCache.h"

namespace engine::ui {

namespace {

constexpr float kEmPixels = 48;       // atlas pixels per em: crisp enough up to ~200 px text
constexpr int kSpread = 6;            // distance field margin around each glyph, atlas pixels
constexpr int kAtlasWidth = 1024;
constexpr int kGap = 1;               // between packed glyphs, so sampling never bleeds
constexpr std::uintmax_t kMaxFontFile = 64u << 20;

// Both the glyph drawn for characters the font lacks and what nextCodepoint() returns for
// malformed text.
constexpr char32_t kReplacement = 0xFFFD;

std::vector<char32_t> buildBakedSet() {
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c < 0x7F; ++c) set.push_back(c);
    // The gap from 0x7F to 0x9F holds control characters, which have nothing to draw.
    for (char32_t c = 0xA0; c <= 0xFF; ++c) set.push_back(c);
    const char32_t extras[] = {
        0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6, 0x02DC,  // Œœ Šš Ÿ Žž ƒ ˆ ˜
        0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021,  // – — ‘ ’ ‚ “ ” „ † ‡
        0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122,                          // • … ‰ ‹ › € ™
        0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x2264, 0x2265, 0x2605, 0x2606,          // ← ↑ → ↓ − ≤ ≥ ★ ☆
        kReplacement,
    };
    set.insert(set.end(), std::begin(extras), std::end(extras));
    // glyphs_ is filled in this order, and find() does a binary search on it.
    std::sort(set.begin(), set.end());
    return set;
}

const std::vector<char32_t>& bakedSet() {
    static const std::vector<char32_t> set = buildBakedSet();
    return set;
}

// Raises the cache's format number whenever the way glyphs are baked or packed changes.
constexpr std::uint64_t kBakeVersion = 2;

std::uint64_t bakeKey(std::span<const unsigned char> fontBytes, std::uint8_t edgeValue) {
    // The key covers the settings, the character list and the font's bytes, so changing any of
    // them leads to another cache key. The hash of the first two seeds the hash of the font, which
    // joins them into one number.
    std::vector<std::uint64_t> settings{kBakeVersion, static_cast<std::uint64_t>(kEmPixels), kSpread, kAtlasWidth,
                                        kGap, edgeValue};
    for (char32_t c : bakedSet()) settings.push_back(c);
    const auto* raw = reinterpret_cast<const unsigned char*>(settings.data());
    const std::uint64_t seed = FontAtlasCache::hash({raw, settings.size() * sizeof(std::uint64_t)});
    return FontAtlasCache::hash(fontBytes, seed);
}

}  // namespace

// Where one glyph's distance field goes in the atlas.
struct Font::Placement {
    std::size_t glyph = 0;  // index in glyphs_
    int index = 0;          // the font's glyph number
    int width = 0, height = 0;
    int x = 0, y = 0;
};

// `info` points into `data`, so the bytes must stay unchanged and in place for as long as the font
// lives: kerning() still reads them long after the atlas is baked.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// -1 marks a character without a glyph; layOut() fills in the ones it finds.
Font::Font(Baking) : face_(std::make_unique<Face>()) { directIndex_.fill(-1); }

// Defined here, where Face is a complete type and can be deleted.
Font::~Font() = default;

std::span<const char32_t> Font::bakedCharacters() { return bakedSet(); }

std::shared_ptr<const Font> Font::load(const std::filesystem::path& file, std::string& error,
                                       const FontOptions& options) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "font " + file.string() + ": " + ec.message();
        return nullptr;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFontFile) {
        error = "font " + file.string() + ": " + std::to_string(size) + " bytes is too large for a font";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    // A file that has become shorter since its size was taken also fails here.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        error = "font " + file.string() + ": cannot be read";
        return nullptr;
    }
    return fromMemory(std::move(data), file.string(), error, options);
}

std::shared_ptr<const Font> Font::fromMemory(std::vector<unsigned char> data, std::string name, std::string& error,
                                             const FontOptions& options) {
    auto font = std::make_shared<Font>(Baking{});
    font->name_ = std::move(name);
    font->face_->data = std::move(data);
    // stb_truetype trusts the tables it is given; check at least that the header is a font's.
    const auto& bytes = font->face_->data;
    // The header takes 12 bytes, and stb_truetype would read them without knowing the length.
    // Index 0 picks the first font when the file is a collection.
    const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->face_->info, bytes.data(), offset)) {
        error = "font " + font->name_ + ": not a TrueType font";
        return nullptr;
    }
    std::vector<Placement> placements;
    // Comes before the pixels because it sets the atlas size and the scale that baking uses.
    // Without pixels the font can still measure text.
    if (!font->layOut(placements, error)) return nullptr;
    if (options.pixels) font->fillAtlas(placements, options);
    return font;
}

// Metrics and atlas places come from the glyphs' outline boxes, which is cheap; the same box is
// what the distance field is computed over, so the bitmaps fit their places exactly.
bool Font::layOut(std::vector<Placement>& placements, std::string& error) {
    stbtt_fontinfo& info = face_->info;
    // Converts font units to ems: at 2048 units per em, an advance of 1024 becomes 0.5.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1);
    emScale_ = emScale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * emScale;
    descent_ = static_cast<float>(descent) * emScale;
    lineGap_ = static_cast<float>(gap) * emScale;

    const float bakeScale = emScale * kEmPixels;
    for (char32_t c : bakedSet()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Glyph 0 is the font's own missing-glyph shape. The replacement character is kept even
        // when it maps there, so that shape can serve as the fallback.
        if (index == 0 && c != kReplacement) continue;  // not in this font: drawn as the replacement
        Glyph g;
        g.codepoint = c;
        g.index = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * emScale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, index, bakeScale, bakeScale, 0, 0, &x0, &y0, &x1, &y1);
        // A space has an empty box: it keeps its advance but takes no room in the atlas.
        if (bakeScale != 0 && x0 != x1 && y0 != y1) {
            // The box has y down from the baseline, the glyph's edges y up. A box of x 2 to 20 and
            // y -34 to 0 grows by 6 on each side to 30 by 46 starting at (-4, -40), which gives
            // left -4/48, right 26/48, top 40/48 and bottom -6/48.
            const int xoff = x0 - kSpread;
            const int yoff = y0 - kSpread;
            // glyphs_.size() is the index this glyph gets when it is added below.
            Placement p{glyphs_.size(), index, x1 - x0 + 2 * kSpread, y1 - y0 + 2 * kSpread};
            g.left = static_cast<float>(xoff) / kEmPixels;
            g.right = static_cast<float>(xoff + p.width) / kEmPixels;
            g.top = static_cast<float>(-yoff) / kEmPixels;
            g.bottom = static_cast<float>(-yoff - p.height) / kEmPixels;
            placements.push_back(p);
        }
        glyphs_.push_back(g);
    }

    // Shelf packing, tallest first (ties in font order, so the layout is the same every run).
    std::vector<Placement*> order;
    // Points into `placements`, which must not grow while `order` is in use.
    for (auto& p : placements) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [](const Placement* a, const Placement* b) { return a->height > b->height; });
    int x = kGap, y = kGap, shelf = 0;
    for (Placement* p : order) {
        // At x = 1000 a glyph 30 wide would need 1031 of the 1024 columns, so it starts a new
        // shelf at the left, one gap below the tallest glyph of the last shelf.
        if (x + p->width + kGap > kAtlasWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += p->width + kGap;
        shelf = std::max(shelf, p->height);
    }
    // The smallest power of two that holds the shelves: 300 rows become 512.
    int height = 1;
    while (height < y + shelf + kGap) height *= 2;

    atlas_.width = kAtlasWidth;
    atlas_.height = height;
    atlas_.spread = kSpread;
    atlas_.emPixels = kEmPixels;
    // A second loop, since texture coordinates need the final height.
    for (const Placement& p : placements) {
        Glyph& g = glyphs_[p.glyph];
        g.uvMin = {static_cast<float>(p.x) / kAtlasWidth, static_cast<float>(p.y) / static_cast<float>(height)};
        g.uvMax = {static_cast<float>(p.x + p.width) / kAtlasWidth,
                   static_cast<float>(p.y + p.height) / static_cast<float>(height)};
    }

    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].codepoint < 256) directIndex_[static_cast<std::size_t>(glyphs_[i].codepoint)] = static_cast<int>(i);
    const Glyph* replacement = find(kReplacement);
    if (!replacement) replacement = find(U'?');
    if (!replacement) {
        error = "font " + name_ + ": has neither the replacement character nor '?'";
        return false;
    }
    fallback_ = static_cast<int>(replacement - glyphs_.data());
    return true;
}

void Font::rasterise(const std::vector<Placement>& placements) {
    stbtt_fontinfo& info = face_->info;
    // Must be the same scale as in layOut(), or the bitmaps would not match their places.
    const float bakeScale = emScale_ * kEmPixels;
    // Zero reads as far outside a glyph, so the gaps stay empty.
    atlas_.pixels.assign(static_cast<std::size_t>(atlas_.width) * static_cast<std::size_t>(atlas_.height), 0);
    for (const Placement& p : placements) {
        int width = 0, height = 0, xoff = 0, yoff = 0;
        // The slope makes the value fall from edgeValue on the outline to 0 at kSpread pixels
        // outside. An edge value of 120 would lose 20 per pixel and read 60 at 3 pixels out.
        unsigned char* pixels = stbtt_GetGlyphSDF(&info, bakeScale, p.index, kSpread, atlas_.edgeValue,
                                                  static_cast<float>(atlas_.edgeValue) / kSpread, &width, &height,
                                                  &xoff, &yoff);
        if (!pixels) continue;
        // The field is computed over the same box as the place; never write past it regardless.
        const int rows = std::min(height, p.height);
        const int columns = std::min(width, p.width);
        for (int row = 0; row < rows; ++row)
            std::copy_n(pixels + row * width, columns,
                        atlas_.pixels.begin() + (p.y + row) * atlas_.width + p.x);
        stbtt_FreeSDF(pixels, nullptr);
    }
}

void Font::fillAtlas(const std::vector<Placement>& placements, const FontOptions& options) {
    if (options.cacheFolder.empty()) {
        rasterise(placements);
        return;
    }
    const FontAtlasCache cache(options.cacheFolder, name_, bakeKey(face_->data, atlas_.edgeValue));
    // When the cache gives nothing for this size, the glyphs are baked as if there were no cache.
    if (auto pixels = cache.read(atlas_.width, atlas_.height)) {
        atlas_.pixels = std::move(*pixels);
        atlasFromCache_ = true;
        return;
    }
    rasterise(placements);
    std::string error;
    // A failed write costs only the time of baking again, as the pixels are already in memory.
    if (!cache.write(atlas_.width, atlas_.height, atlas_.pixels, error))
        Log::warning("UI: the font cache " + cache.file().string() + " cannot be written (" + error +
                     "); the next start bakes the glyphs again");
}

const Glyph* Font::find(char32_t c) const {
    if (c < 256) {
        const int i = directIndex_[static_cast<std::size_t>(c)];
        return i < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(i)];
    }
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                                     [](const Glyph& g, char32_t value) { return g.codepoint < value; });
    return it != glyphs_.end() && it->codepoint == c ? &*it : nullptr;
}

const Glyph& Font::glyph(char32_t c) const {
    const Glyph* g = find(c);
    return g ? *g : glyphs_[static_cast<std::size_t>(fallback_)];
}

float Font::kerning(const Glyph& first, const Glyph& second) const {
    // Takes the font's glyph numbers, not characters, and gives font units, which the scale turns
    // into ems.
    const int units = stbtt_GetGlyphKernAdvance(&face_->info, first.index, second.index);
    return static_cast<float>(units) * emScale_;
}

std::u32string Font::missingCharacters(std::string_view utf8) const {
    std::u32string missing;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodepoint(utf8, at);
        if (c == U'\n' || c == U'\r' || c == U'\t') continue;
        // The replacement character has a glyph entry, so find() alone would not report it;
        // testing for it also reports malformed text. Each character is listed once, in order of
        // first appearance.
        if ((c == kReplacement || !find(c)) && missing.find(c) == std::u32string::npos) missing.push_back(c);
    }
    return missing;
}

// Reads one character and moves `at` past it. `at` must be inside the text. It advances by at
// least one byte even on malformed input, so a loop over the text comes to an end.
char32_t nextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    // A sequence cut off by the end of the text uses up the rest as one replacement character.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        at = text.size();
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, as it may start a character itself: E2 41
            // 42 gives one replacement, then 'A' and 'B'.
            at += static_cast<std::size_t>(i);
            return kReplacement;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    // The lowest value that needs each length, by number of bytes. C0 80 decodes to 0, which is
    // below 0x80 and so too long for its value; it becomes a replacement, with both bytes used up.
    static constexpr std::array<char32_t, 5> shortest{0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = c < shortest[static_cast<std::size_t>(length)];
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return overlong || surrogate || c > 0x10FFFF ? kReplacement : c;
}

}  // namespace engine::ui
