/*
 * Loads PNG files as sprites and keeps their decoded pixels beside them. The installed loader
 * checks the path, reads the file with a size limit, decodes it to RGBA and stores the picture in
 * the runtime's SpriteImages before it returns the sprite. The sprite itself carries only its path
 * and size; its address is the key by which find() gets the pixels back. Each failing step fills
 * the error text and yields nothing, and the loader passes that text to the load context.
 */
#include "platform/render/SpriteImages.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/ui/Sprite.h"

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};


bool readFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes, std::string& error) {
    // Opened at the end so that tellg gives the size, which is checked before any memory is
    // reserved for it.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > SpriteImages::kMaxFileBytes) {
        error = file.string() + " is larger than " + std::to_string(SpriteImages::kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file succeeds here with no bytes and is turned down by the signature check in
    // decodePng.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}

std::shared_ptr<const ui::Sprite> loadSprite(Runtime& runtime, const std::filesystem::path& dataDir,
                                             const std::string& path, std::string& error) {
    // Checked before the disk is touched, since the path comes from scene data.
    if (!DataFolder::isSafeRelativePath(path)) {
        error = "sprite \"" + path + "\" is not a path inside the data folder";
        return nullptr;
    }
    const std::filesystem::path file = dataDir / (path + ".png");
    std::vector<unsigned char> bytes;
    if (!readFile(file, bytes, error)) return nullptr;
    auto image = SpriteImages::decodePng(bytes, error);
    if (!image) {
        // decodePng knows only bytes, so the file's name is added here; readFile's messages
        // already have it.
        error = file.string() + ": " + error;
        return nullptr;
    }
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->path = path;
    sprite->size = Vec2(static_cast<float>(image->width), static_cast<float>(image->height));
    Services& services = runtime.services();
    // The first sprite loaded creates the store; later ones share it.
    SpriteImages& images = services.find<SpriteImages>() ? services.get<SpriteImages>() : services.emplace<SpriteImages>();
    images.add(sprite, std::move(*image));
    return sprite;
}

}  // namespace

const Image* SpriteImages::find(const ui::Sprite* sprite) const {
    const auto it = images_.find(sprite);
    return it == images_.end() ? nullptr : &it->second.image;
}

void SpriteImages::add(std::shared_ptr<const ui::Sprite> sprite, Image image) {
    // Taken before the pointer is moved into the entry. Adding the same sprite again replaces its
    // picture, which also changes what an earlier find() result points at.
    const ui::Sprite* key = sprite.get();
    images_.insert_or_assign(key, Entry{std::move(sprite), std::move(image)});
}

std::optional<Image> SpriteImages::decodePng(std::span<const unsigned char> bytes, std::string& error) {
    // stb_image also reads other formats, so the signature is what limits input to PNG. The length
    // test comes first because std::equal reads all eight bytes.
    if (bytes.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    // Repeated for callers that pass bytes without readFile. It also keeps the length within the
    // int that stb_image takes.
    if (bytes.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first, so a hostile size never reaches the decoder's allocation.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        error = std::string("damaged PNG (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = std::to_string(width) + "×" + std::to_string(height) + " pixels is larger than " +
                std::to_string(kMaxSide) + "×" + std::to_string(kMaxSide);
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; channels still reports the file's own
    // count and is not used for sizes.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("damaged PNG (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel: 2×3 pixels take 24 bytes, and the largest allowed picture, 4096×4096,
    // takes 64 MiB. The copy lets the decoder's buffer be freed right after.
    image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

void installSpriteAssets(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services& services = runtime.services();
    // Another asset kind may have created the table already, so it is looked up before being made.
    AssetLoaders& loaders = services.find<AssetLoaders>() ? services.get<AssetLoaders>() : services.emplace<AssetLoaders>();
    // The folder is captured by value because the loader outlives this call; the runtime is
    // captured by reference and must outlive the loader.
    loaders.add<ui::Sprite>("sprite", [&runtime, dataDir](const std::string& path, LoadContext& ctx) {
        std::string error;
        auto sprite = loadSprite(runtime, dataDir, path, error);
        // Reporting the precise cause here keeps AssetLoaders::load from adding its general
        // message.
        if (!sprite) ctx.error(error);
        return sprite;
    });
}

// Scene data anywhere may name these assets, so every runtime that reads scenes installs them.
[[maybe_unused]] static const bool registered = AssetKinds::add(&installSpriteAssets);

}  // namespace engine
