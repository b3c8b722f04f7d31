#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlasCache.h"
#include "platform/ui/FontLibrary.h"
#include "support/TempDir.h"

using namespace engine::ui;
namespace fs = std::filesystem;

namespace {

fs::path regularFile() { return FontLibrary::systemFolder() / "DejaVuSans.ttf"; }

// A failed load is recorded as a test failure with the loader's message. The test goes on, so the
// result can be null.
std::shared_ptr<const Font> loadFont(const fs::path& file, const FontOptions& options) {
    std::string error;
    auto font = Font::load(file, error, options);
    EXPECT_TRUE(font) << error;
    return font;
}

const Font& freshBake() {
    // Loaded on the first call and kept until the program ends, so the returned reference stays
    // valid and the tests share one load.
    static const auto font = loadFont(regularFile(), {});
    return *font;
}

std::vector<char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::vector<char>& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the next load reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(FontCache, TheSecondStartReadsTheSameAtlasTheFirstBaked) {
    testing_support::TempDir dir;
    const FontOptions options{true, dir.path()};
    const auto first = loadFont(regularFile(), options);
    // The folder starts empty, so the first load has to bake. The second has the same options and
    // finds the file the first one left.
    EXPECT_FALSE(first->atlasFromCache());
    EXPECT_TRUE(fs::exists(dir / "DejaVuSans.sdf"));
    const auto second = loadFont(regularFile(), options);
    EXPECT_TRUE(second->atlasFromCache());
    EXPECT_EQ(second->atlas().pixels, freshBake().atlas().pixels);
    EXPECT_EQ(second->atlas().height, freshBake().atlas().height);
}

// The checksum and the key are what tell a damaged or stale file: every single changed byte,
// wherever it falls among the hash's words and its tail, and every change of length show.
TEST(FontCache, TheHashSeesEveryChangedByteAndEveryLength) {
    for (const std::size_t size : {1u, 7u, 31u, 32u, 33u, 67u}) {
        std::vector<unsigned char> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        const std::uint64_t original = FontAtlasCache::hash(bytes);
        for (std::size_t i = 0; i < size; ++i)
            for (const unsigned char flip : {0x01, 0x80}) {
                bytes[i] ^= flip;
                EXPECT_NE(FontAtlasCache::hash(bytes), original) << "byte " << i << " of " << size;
                bytes[i] ^= flip;
            }
        EXPECT_NE(FontAtlasCache::hash({bytes.data(), size - 1}), original) << "one byte shorter than " << size;
        bytes.push_back(0);
        EXPECT_NE(FontAtlasCache::hash(bytes), original) << "a zero byte more than " << size;
        EXPECT_NE(FontAtlasCache::hash(bytes, 1), FontAtlasCache::hash(bytes)) << "the seed counts";
    }
}

TEST(FontCache, ADamagedStaleOrForeignFileIsBakedAgainAndReplaced) {
    const fs::path boldFile = FontLibrary::systemFolder() / "DejaVuSans-Bold.ttf";
    struct Case {
        const char* what;
        // Gets the cache file and the temporary folder around it, and leaves something unusable in
        // the cache file's place.
        std::function<void(const fs::path& cache, const fs::path& folder)> spoil;
    };
    const std::vector<Case> cases{
        {"truncated", [](const fs::path& cache, const fs::path&) { fs::resize_file(cache, fs::file_size(cache) / 2); }},
        {"one pixel changed",
         [](const fs::path& cache, const fs::path&) {
             auto bytes = bytesOf(cache);
             // Flips one bit and keeps the file's length, so a check of the size alone would not
             // notice.
             bytes[bytes.size() - 4000] ^= 0x40;
             writeBytes(cache, bytes);
         }},
        {"a longer file", [](const fs::path& cache, const fs::path&) { std::ofstream(cache, std::ios::app) << "x"; }},
        {"not a cache", [](const fs::path& cache, const fs::path&) { writeBytes(cache, {'<', 'h', 't', 'm', 'l', '>'}); }},
        {"empty", [](const fs::path& cache, const fs::path&) { writeBytes(cache, {}); }},
        {"another font's atlas",
         [&boldFile](const fs::path& cache, const fs::path& folder) {
             // The bold face baked under the regular face's name: right format, wrong key.
             fs::copy_file(boldFile, folder / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);
             // Loading the bold copy into a second cache folder makes a well-formed file of the
             // same name. The test still loads the regular face from the system folder, so only a
             // key taken from the font itself can tell the two apart.
             const auto bold = loadFont(folder / "DejaVuSans.ttf", FontOptions{true, folder / "other"});
             fs::copy_file(folder / "other" / "DejaVuSans.sdf", cache, fs::copy_options::overwrite_existing);
         }},
        {"a folder in its place",
         [](const fs::path& cache, const fs::path&) {
             // The file has to go first, since a folder cannot be created over it.
             fs::remove(cache);
             fs::create_directory(cache);
         }},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const FontOptions options{true, dir / "cache"};
        const fs::path cache = dir / "cache" / "DejaVuSans.sdf";
        // Bakes a good cache file for the case to spoil.
        loadFont(regularFile(), options);
        c.spoil(cache, dir.path());

        engine::LogCapture log;
        const auto font = loadFont(regularFile(), options);
        EXPECT_FALSE(font->atlasFromCache()) << c.what;
        EXPECT_EQ(font->atlas().pixels, freshBake().atlas().pixels) << c.what;
        // Where a file could be written, a further load must come from the cache, which shows the
        // bad one was replaced. The folder case cannot be replaced, so a logged warning is
        // expected instead.
        if (fs::is_regular_file(cache))
            EXPECT_TRUE(loadFont(regularFile(), options)->atlasFromCache()) << c.what << ": the file is repaired";
        else
            EXPECT_TRUE(log.contains("cannot be written")) << c.what;
    }
}

TEST(FontCache, ACacheFolderThatRefusesWritesStillGivesAFont) {
    testing_support::TempDir dir;
    // A path that leads through a regular file cannot be created whatever rights the user has, so
    // the write fails on every machine.
    std::ofstream(dir / "blocked") << "a file where the folder would go";
    engine::LogCapture log;
    const auto font = loadFont(regularFile(), FontOptions{true, dir / "blocked" / "cache"});
    EXPECT_EQ(font->atlas().pixels, freshBake().atlas().pixels);
    EXPECT_EQ(log.count("the next start bakes the glyphs again"), 1);
}

TEST(FontCache, WithoutPixelsTheMetricsAndPlacesAreThoseOfTheBakedFont) {
    // Asks for no pixels and gives no cache folder. Layout must come out the same, so text can be
    // measured without an atlas image.
    const auto bare = loadFont(regularFile(), FontOptions{false, {}});
    const Font& baked = freshBake();
    EXPECT_TRUE(bare->atlas().pixels.empty());
    EXPECT_EQ(bare->atlas().width, baked.atlas().width);
    EXPECT_EQ(bare->atlas().height, baked.atlas().height);
    EXPECT_EQ(bare->lineHeight(), baked.lineHeight());
    for (char32_t c : Font::bakedCharacters()) {
        const Glyph* a = bare->find(c);
        const Glyph* b = baked.find(c);
        // Both fonts must lack the same characters. After this, checking one pointer for null is
        // enough for both.
        ASSERT_EQ(a == nullptr, b == nullptr) << static_cast<int>(c);
        if (!a) continue;
        // Exact comparison on purpose: both come from the same font file, so even a rounding
        // difference would mean the two paths have drifted apart.
        EXPECT_TRUE(a->advance == b->advance && a->left == b->left && a->right == b->right && a->top == b->top &&
                    a->bottom == b->bottom && a->uvMin == b->uvMin && a->uvMax == b->uvMax)
            << static_cast<int>(c);
    }
}
