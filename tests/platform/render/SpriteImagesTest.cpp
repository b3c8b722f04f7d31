/*
 * Covers turning PNG bytes into pixels, first by calling the decoder directly and then through
 * scene loading, where an image component names its picture by path. Both tests make their
 * pictures in memory with the encoder helper, so the expected pixels are known exactly. The second
 * writes them below a temporary data folder, which the runtime must be given before a scene is
 * loaded. Refusals are checked by message text as well as by result.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/SpriteImages.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::vector<unsigned char> encodePng(int width, int height, const std::vector<unsigned char>& rgba) {
    std::vector<unsigned char> out;
    // The lambda captures nothing, so it converts to the C callback stb expects; the output vector
    // reaches it through the context pointer. Appending keeps the result right however many pieces
    // arrive. The last argument is the row stride in bytes, so rows must be tightly packed RGBA.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto& bytes = *static_cast<std::vector<unsigned char>*>(context);
            const auto* from = static_cast<unsigned char*>(data);
            bytes.insert(bytes.end(), from, from + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

void writeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // An ofstream does not create missing folders. The stream below is a temporary that closes at
    // the end of its statement, so the file is complete on return.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Opaque red, then blue at alpha 128. A decoder that premultiplied alpha would turn the second
// pixel's blue from 255 to about 128, which the pixel comparisons would catch.
const std::vector<unsigned char> kTwoByOne{255, 0, 0, 255, 0, 0, 255, 128};

}  // namespace

TEST(SpriteImages, DecodesPngsAndRefusesWhatIsNotOneOrTooLarge) {
    std::string error;
    const auto image = SpriteImages::decodePng(encodePng(2, 1, kTwoByOne), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixels, kTwoByOne) << "straight alpha, as stored";

    const std::vector<unsigned char> good = encodePng(2, 1, kTwoByOne);
    constexpr int kWide = SpriteImages::kMaxSide + 1;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* error;
    };
    // The signature decides between the two messages: the first 20 bytes of a PNG hold its 8-byte
    // signature and part of the header chunk, so the cut file counts as damaged, not as another
    // format.
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"another format", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG"},
        {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + 20), "damaged PNG"},
        {"damaged data", [&] {
             // The signature and header chunk (33 bytes) and the closing 12-byte chunk stay
             // intact; only the stretch between them is overwritten.
             auto b = good;
             std::fill(b.begin() + 40, b.end() - 12, 0x5a);
             return b;
         }(), "damaged PNG"},
        {"too wide", encodePng(kWide, 1, std::vector<unsigned char>(kWide * 4, 200)), "4097×1 pixels is larger than 4096×4096"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by the previous case could satisfy the check below.
        error.clear();
        EXPECT_FALSE(SpriteImages::decodePng(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SpriteImages, SceneDataNamesSpritesByPathAndBadOnesAreLoadErrorsNamingTheFile) {
    testing_support::TempDir data;
    writeFile(data / "sprites/dot.png", encodePng(2, 1, kTwoByOne));
    // A full PNG signature with two stray bytes after it, enough to be taken for a PNG but not to
    // be decoded.
    writeFile(data / "sprites/broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    Runtime runtime;
    installPrefabs(runtime, data.path());
    // The path is pasted into the JSON unescaped, so it must not hold quotes or backslashes.
    const auto scene = [](const char* sprite) {
        return std::string(R"({ "name": "S", "objects": [ { "name": "Badge", "components": { "Image": { "sprite": ")") +
               sprite + R"(" } } } ] })";
    };

    ASSERT_TRUE(loadSceneText(runtime, scene("sprites/dot")));
    const auto& sprite = runtime.find("Badge")->getComponent<ui::Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->path, "sprites/dot");
    EXPECT_EQ(sprite->size, Vec2(2, 1));
    const Image* picture = runtime.services().get<SpriteImages>().find(sprite.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixels, kTwoByOne);

    struct Case {
        const char* path;
        std::string error;
    };
    const Case cases[] = {
        {"sprites/missing", "cannot read " + (data / "sprites/missing.png").string()},
        {"sprites/broken", (data / "sprites/broken.png").string() + ": damaged PNG"},
        {"../outside", "sprite \"../outside\" is not a path inside the data folder"},
        {"/etc/passwd", "not a path inside the data folder"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a message from an earlier load cannot match.
        LogCapture log;
        EXPECT_FALSE(loadSceneText(runtime, scene(c.path), "bad.json")) << c.path;
        EXPECT_TRUE(log.contains(c.error)) << c.path;
        EXPECT_TRUE(log.contains("/objects/0/components/Image/sprite")) << c.path << ": the error says where";
    }
}
