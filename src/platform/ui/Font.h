#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine::ui {

// One baked character. Metrics are in ems (multiply by the font size); the quad is relative to
// the pen on the baseline, y up, and includes the distance field's margin.
struct Glyph {
    char32_t codepoint = 0;
    int index = 0;        // the font's glyph number, for kerning
    float advance = 0;
    float left = 0, bottom = 0, right = 0, top = 0;
    Vec2 uvMin{0}, uvMax{0};  // in the atlas; v grows downwards, row 0 of the bitmap is v 0
    bool blank() const { return right <= left; }
};

// The baked glyphs as a single-channel signed distance field: 255 deep inside a glyph, 0 far
// outside, the outline at `edgeValue` (so 0.5 after normalising), `spread` atlas pixels from
// the outline to either end. One bitmap serves every size the game draws at.
struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height, row 0 first
    std::uint8_t edgeValue = 128;
    float spread = 0;
    float emPixels = 0;  // atlas pixels per em
};

// How a font is prepared. Headless runs draw nothing and need only the metrics; a window needs
// the distance field, which is slow to compute, so it may be kept in a cache folder between runs.
struct FontOptions {
    bool pixels = true;                  // false: metrics and atlas places only, no bitmap
    std::filesystem::path cacheFolder;   // empty: no cache, the atlas is baked every time
};

// A TrueType face loaded once, with the characters the game shows baked into an atlas. Any
// character outside the baked set draws as the replacement glyph.
class Font {
    struct Baking {
        explicit Baking() = default;
    };

public:
    // Through load or fromMemory only.
    explicit Font(Baking);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr with `error` naming the file and the problem when it cannot be read or baked.
    static std::shared_ptr<const Font> load(const std::filesystem::path& file, std::string& error,
                                            const FontOptions& options = {});
    static std::shared_ptr<const Font> fromMemory(std::vector<unsigned char> data, std::string name, std::string& error,
                                                  const FontOptions& options = {});

    // What is baked: printable ASCII, Latin-1, the Windows Western extras (typographic quotes,
    // dashes, ellipsis, euro...), and a few signs (minus, multiplication, arrows, stars).
    static std::span<const char32_t> bakedCharacters();

    const std::string& name() const { return name_; }
    // nullptr when `c` is not baked.
    const Glyph* find(char32_t c) const;
    // The glyph for `c`, or the replacement glyph.
    const Glyph& glyph(char32_t c) const;
    // The pair adjustment between two glyphs, in ems (negative pulls them together).
    float kerning(const Glyph& first, const Glyph& second) const;

    // Above and below the baseline (descent is negative) and the extra gap between lines, in ems.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Without pixels (FontOptions::pixels false) the atlas has its size but an empty bitmap.
    const FontAtlas& atlas() const { return atlas_; }
    // True when the bitmap came from the cache folder rather than being baked now.
    bool atlasFromCache() const { return atlasFromCache_; }

    // The characters of `utf8` this font would draw as the replacement glyph.
    std::u32string missingCharacters(std::string_view utf8) const;

private:
    struct Face;
    struct Placement;
    bool layOut(std::vector<Placement>& placements, std::string& error);
    void rasterise(const std::vector<Placement>& placements);
    void fillAtlas(const std::vector<Placement>& placements, const FontOptions& options);

    std::string name_;
    std::unique_ptr<Face> face_;
    std::vector<Glyph> glyphs_;         // sorted by codepoint
    std::array<int, 256> directIndex_;  // codepoint below 256 → index in glyphs_, or -1
    int fallback_ = 0;
    float emScale_ = 0;  // ems per font unit
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    FontAtlas atlas_;
    bool atlasFromCache_ = false;
};

// Reads one character of UTF-8 at `at`, moving past it; malformed input reads as U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& at);

}  // namespace engine::ui
