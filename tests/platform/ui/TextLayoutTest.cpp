/*
 * Tests text from bytes to placed glyphs: decoding UTF-8, finding glyphs in a baked font atlas,
 * breaking and aligning lines, and reusing a finished layout. Most layout tests measure a piece of
 * text first and derive the room or the expected result from that width, so they do not depend on
 * the exact metrics of the font. Y grows upwards in layouts, so later lines have a smaller y,
 * while the atlas is read row by row from its first row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;
using ui_test::testFonts;

namespace {

const Font& regular() { return testFonts().font(FontStyle::Normal); }

// The rectangle starts at the origin, so positions in the result can be compared with `size`
// directly.
TextLayout laid(std::string_view text, TextSettings s, Vec2 size) {
    TextLayout out;
    layoutText(text, s, regular(), size, out);
    return out;
}

// The advance width of `text` on one line at `size`.
float widthOf(std::string_view text, float size) {
    // Wrapping is off and the room is huge, so the text stays on one line and its bounds give the
    // plain width.
    return laid(text, {size, TextAnchor::UpperLeft, false}, {10000, 10000}).bounds.width;
}

TEST(TextLayout, WrapsBeforeTheWordThatWouldCrossTheEdge) {
    const float size = 40;
    const float words = widthOf("Take 3 Enemy", size);
    // Wide enough for the first three words and not for the fourth.
    const auto layout = laid("Take 3 Enemy With Headshot", {size}, {words + 5, 1000});
    ASSERT_EQ(layout.lineCount, 3);
    EXPECT_NEAR(layout.lines[0].width, words, 0.01f) << "the space before the break holds no width";
    // Rebuilds a line from its range in chars. The range leaves out the space at the break, as the
    // comparisons below show. The cast to char holds for ASCII text only.
    const auto line = [&](int i) {
        const auto& l = layout.lines[static_cast<std::size_t>(i)];
        std::string s;
        for (std::size_t c = l.begin; c < l.end; ++c) s += static_cast<char>(layout.chars[c].glyph->codepoint);
        return s;
    };
    EXPECT_EQ(line(0), "Take 3 Enemy");
    EXPECT_EQ(line(1), "With");
    EXPECT_EQ(line(2), "Headshot");

    const auto paragraph = laid("You hit the\nVASE", {size}, {10000, 1000});
    EXPECT_EQ(paragraph.lineCount, 2) << "a line break always breaks";
    EXPECT_EQ(laid("Bottle Fell on the Ground", {size, TextAnchor::UpperLeft, false}, {50, 1000}).lineCount, 1)
        << "without wrapping a line runs past the edge";
    // Room for WATERM and one unit more: the first line takes those six letters and ELON goes to
    // the second.
    const auto word = laid("WATERMELON", {size}, {widthOf("WATERM", size) + 1, 1000});
    EXPECT_EQ(word.lineCount, 2) << "a word longer than the line breaks where it must";
    EXPECT_EQ(laid("", {size}, {100, 100}).glyphs.size(), 0u);
}

TEST(TextLayout, LinesStackByTheFontsLineHeightTimesTheSpacing) {
    const float size = 30;
    for (float spacing : {1.0f, 1.5f}) {
        const auto layout = laid("A\nA\nA", {size, TextAnchor::UpperLeft, true, false, 10, 40, spacing}, {500, 500});
        ASSERT_EQ(layout.glyphs.size(), 3u);
        // Spacing scales the step between lines but not the height of a line: the block is one
        // ascent-to-descent span plus two steps. Descent is negative, hence the subtraction.
        const float step = regular().lineHeight() * size * spacing;
        EXPECT_NEAR(layout.glyphs[0].rect.y - layout.glyphs[1].rect.y, step, 0.01f) << spacing;
        EXPECT_NEAR(layout.glyphs[1].rect.y - layout.glyphs[2].rect.y, step, 0.01f) << spacing;
        EXPECT_NEAR(layout.bounds.height, (regular().ascent() - regular().descent()) * size + 2 * step, 0.01f);
    }
}

TEST(TextLayout, TheAnchorPlacesTheBlockInItsRectangle) {
    struct Case {
        TextAnchor anchor;
        float left, bottom;  // of the block, as fractions of the room left over
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 1},    {TextAnchor::UpperCenter, 0.5f, 1},    {TextAnchor::UpperRight, 1, 1},
        {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 0},    {TextAnchor::LowerCenter, 0.5f, 0},    {TextAnchor::LowerRight, 1, 0},
    };
    const Vec2 room{600, 300};
    for (const auto& c : cases) {
        const auto layout = laid("1 : 15", {48, c.anchor}, room);
        const Rect& b = layout.bounds;
        // The room left over is shared out by the fraction. A block 200 wide in the 600 would
        // start at 400 * 0.5 = 200 when centred.
        EXPECT_NEAR(b.x, (room.x - b.width) * c.left, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(b.y, (room.y - b.height) * c.bottom, 0.01f) << static_cast<int>(c.anchor);
        for (const auto& g : layout.glyphs) {
            // A glyph's quad may reach past the block, because it can include a margin around the
            // outline; a fifth of the font size is allowed for it.
            EXPECT_GE(g.rect.x, b.x - 48 * 0.2f);
            EXPECT_LE(g.rect.x + g.rect.width, b.xMax() + 48 * 0.2f);
        }
    }
    // Centred lines each centre on their own.
    const auto two = laid("GAME OVER\nOK", {48, TextAnchor::UpperCenter}, room);
    // The space has no quad: GAME OVER gives glyphs 0 to 7 and OK gives 8 and 9.
    ASSERT_EQ(two.glyphs.size(), 10u);
    // Quads stand in for advance widths here, so the middle is only close to the centre and a few
    // units are tolerated.
    EXPECT_NEAR((two.glyphs[8].rect.x + two.glyphs[9].rect.xMax()) / 2, room.x / 2, 4) << "\"OK\" centred";
    EXPECT_NEAR((two.glyphs[0].rect.x + two.glyphs[7].rect.xMax()) / 2, room.x / 2, 4) << "\"GAME OVER\" centred";
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFitsBetweenTheLimits) {
    struct Case {
        const char* text;
        Vec2 room;
        int min, max;
        float expected;  // 0: computed below
    };
    // The first text fits at any size and takes the maximum, 60. The second does not fit even at
    // 14 and still gets the minimum. The third must land strictly between its limits, where the
    // exact size depends on the font.
    for (const auto& c : {Case{"5/20", {2000, 2000}, 10, 60, 60}, Case{"you consumed all the bullets", {100, 20}, 14, 40, 14},
                          Case{"Try Not To Hit Freindly", {400, 200}, 10, 80, 0}}) {
        const auto layout = laid(c.text, {14, TextAnchor::UpperLeft, true, true, c.min, c.max}, c.room);
        if (c.expected > 0) {
            EXPECT_EQ(layout.fontSize, c.expected) << c.text;
            continue;
        }
        // Being the largest size that fits is shown from both sides: laid out again at this fixed
        // size the text is low enough, and one size up it is too high.
        const float size = layout.fontSize;
        EXPECT_GT(size, c.min);
        EXPECT_LT(size, c.max);
        const auto fitted = laid(c.text, {size}, c.room);
        const auto larger = laid(c.text, {size + 1}, c.room);
        EXPECT_LE(fitted.bounds.height, c.room.y) << "fits at " << size;
        EXPECT_GT(larger.bounds.height, c.room.y) << "and no longer one size up";
    }
}

TEST(TextLayout, KerningPullsPairsTogether) {
    // The pair is narrower than its two letters measured apart, which holds only if kerning enters
    // the line width.
    EXPECT_LT(widthOf("AV", 100), widthOf("A", 100) + widthOf("V", 100));
}

TEST(Text, IsLaidOutAgainOnlyWhenItsTextSettingsOrRectangleChange) {
    Runtime runtime;
    auto& ammo = runtime.createObject("ammoText").addComponent<Text>();
    const Font& font = regular();
    ammo.text = "5/20";
    ammo.layout(font, {200, 50});
    for (int frame = 0; frame < 10; ++frame) {
        // The string is built anew on each pass, so the text must be compared by content for the
        // layout to be reused.
        ammo.setText(std::string("5/") + "20");  // the HUD writes the same value every frame
        ammo.layout(font, {200, 50});
    }
    EXPECT_EQ(ammo.layoutCount(), 1);

    // The changes add up on the same component. Each is laid out twice, so the count shows both
    // that the change was noticed and that the new layout was then kept.
    const std::vector<std::function<void()>> changes = {
        [&] { ammo.text = "4/20"; },
        [&] { ammo.fontSize = 20; },
        [&] { ammo.alignment = TextAnchor::MiddleRight; },
        [&] { ammo.lineSpacing = 1.2f; },
        [&] { ammo.bestFit = true; },
    };
    int expected = 1;
    for (const auto& change : changes) {
        change();
        ammo.layout(font, {200, 50});
        ammo.layout(font, {200, 50});
        EXPECT_EQ(ammo.layoutCount(), ++expected);
    }
    ammo.layout(font, {240, 50});
    EXPECT_EQ(ammo.layoutCount(), ++expected) << "the rectangle grew";
    ammo.layout(testFonts().font(FontStyle::Bold), {240, 50});
    EXPECT_EQ(ammo.layoutCount(), ++expected) << "another face";
}

// Every string of the game's scene data, and the texts the game builds in code.
std::vector<std::string> gameTexts() {
    std::vector<std::string> texts = {
        "you consumed all the bullets", "Take 3 Enemy With Headshot", "Time is Over fire Accurately with steady pace",
        "Bottle Fell on the Ground", "Try Not To Hit Freindly", "You Hit the Man Avoid firing at them",
        "You Need To Be More Fast", "You hit the GIRL STATUE", "I am 18+ Years Old", "1 : 5", "47 sec", "5/20",
        "Ad not avaible, try again later.", "Watch complete Ad To Get Reward", "LEVEL SELECTION", "GUN SELECTION",
        "×2 — “Steady” aim… café ’s €5 −3",
    };
    std::string ascii;
    // Space to tilde is the whole printable ASCII range.
    for (char c = ' '; c <= '~'; ++c) ascii += c;
    texts.push_back(ascii);
    // A std::function, because the lambda calls itself. Looping over a JSON object visits its
    // values, so keys are not collected, and numbers, booleans and nulls are passed over.
    const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string()) texts.push_back(j.get<std::string>());
        else if (j.is_structured())
            for (const auto& item : j) collect(item);
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testing_support::dataDir()))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            // With exceptions off, a file that does not parse gives a discarded value, which is
            // neither string nor structure and adds no text.
            collect(nlohmann::json::parse(in, nullptr, false));
        }
    return texts;
}

TEST(Font, DrawsEveryTextOfTheGameWithoutAMissingGlyph) {
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        const Font& font = testFonts().font(style);
        for (const auto& text : gameTexts())
            EXPECT_TRUE(font.missingCharacters(text).empty()) << font.name() << ": \"" << text << "\"";
        // Keeps the check above meaningful: a function that reported nothing at all would fail
        // here.
        EXPECT_FALSE(font.missingCharacters("中").empty()) << "a character outside the set is reported";
    }
}

TEST(Font, BakesEachGlyphIntoItsOwnPlaceInTheAtlas) {
    const Font& font = regular();
    const FontAtlas& atlas = font.atlas();
    ASSERT_GT(atlas.width, 0);
    // One value per pixel, with no padding between rows; the index y * width + x used below relies
    // on it.
    ASSERT_EQ(atlas.pixels.size(), static_cast<std::size_t>(atlas.width * atlas.height));
    std::vector<const Glyph*> inked;
    // Blank glyphs such as the space have no picture in the atlas, so they are left out of the
    // overlap check.
    for (char32_t c : Font::bakedCharacters())
        if (const Glyph* g = font.find(c); g && !g->blank()) inked.push_back(g);
    ASSERT_GT(inked.size(), 200u);
    for (std::size_t i = 0; i < inked.size(); ++i) {
        const Glyph& g = *inked[i];
        ASSERT_TRUE(g.uvMin.x >= 0 && g.uvMin.y >= 0 && g.uvMax.x <= 1 && g.uvMax.y <= 1);
        for (std::size_t j = i + 1; j < inked.size(); ++j) {
            const Glyph& h = *inked[j];
            // Two boxes are apart if one ends before the other begins on either axis. Shared edges
            // are allowed.
            const bool apart = g.uvMax.x <= h.uvMin.x || h.uvMax.x <= g.uvMin.x || g.uvMax.y <= h.uvMin.y ||
                               h.uvMax.y <= g.uvMin.y;
            ASSERT_TRUE(apart) << "glyphs " << static_cast<int>(g.codepoint) << " and " << static_cast<int>(h.codepoint);
        }
    }
    // The middle of an 'l' stem is inside the outline, its margin outside.
    const Glyph& l = font.glyph(U'l');
    // Texture coordinates run from 0 to 1, so times the atlas size they give pixels. The stem of
    // an l crosses the middle of its box, while the first row of the box lies in the margin.
    // Values above edgeValue are inside the outline and values below it outside.
    const int x = static_cast<int>((l.uvMin.x + l.uvMax.x) / 2 * static_cast<float>(atlas.width));
    const int y = static_cast<int>((l.uvMin.y + l.uvMax.y) / 2 * static_cast<float>(atlas.height));
    const int top = static_cast<int>(l.uvMin.y * static_cast<float>(atlas.height));
    EXPECT_GT(atlas.pixels[static_cast<std::size_t>(y * atlas.width + x)], atlas.edgeValue);
    EXPECT_LT(atlas.pixels[static_cast<std::size_t>(top * atlas.width + x)], atlas.edgeValue);
    // Addresses are compared, so the fallback must be the very same glyph. glyph() returns a
    // reference and needs this fallback, whereas find() can report a missing character with null.
    EXPECT_EQ(&font.glyph(U'中'), &font.glyph(0xFFFD)) << "an unbaked character draws as the replacement";
}

TEST(Font, AFileThatIsNoFontIsAnErrorNamingIt) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "DejaVuSans.ttf") << "<html>not found</html>";
    std::string error;
    EXPECT_FALSE(Font::load(dir / "DejaVuSans.ttf", error));
    EXPECT_NE(error.find("DejaVuSans.ttf: not a TrueType font"), std::string::npos) << error;
    // Loading the library from a missing folder must name the font file it looked for, not just
    // the folder.
    EXPECT_FALSE(FontLibrary::load(dir / "missing", error));
    EXPECT_NE(error.find("missing/DejaVuSans.ttf"), std::string::npos) << error;
    EXPECT_FALSE(Font::fromMemory({}, "empty", error));
}

TEST(Font, MalformedUtf8ReadsAsReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // The number of replacements shows how far the decoder skips. An overlong pair or an encoded
    // surrogate gives a single one for the whole sequence. A broken continuation ends the sequence
    // early: E2 gives one, 28 is then read as an ordinary parenthesis, and the stray A1 gives
    // another.
    const Case cases[] = {
        {"caf\xC3\xA9", U"café"},
        {"\xE2\x80\x99s", U"’s"},
        {"a\xFFz", U"a\uFFFDz"},              // not a lead byte
        {"\xC3", U"\uFFFD"},                   // cut short
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},    // a broken continuation
        {"\xC0\xAF", U"\uFFFD"},               // overlong
        {"\xED\xA0\x80", U"\uFFFD"},           // a surrogate
    };
    for (const auto& c : cases) {
        std::u32string decoded;
        // nextCodepoint moves `at` forward itself, so it must consume at least one byte even on
        // bad input, or this loop would not end.
        for (std::size_t at = 0; at < c.bytes.size();) decoded.push_back(nextCodepoint(c.bytes, at));
        EXPECT_EQ(decoded, c.decoded);
    }
}

}  // namespace
