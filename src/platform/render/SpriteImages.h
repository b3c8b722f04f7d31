#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/render/Image.h"

namespace engine {

class Runtime;
namespace ui {
struct Sprite;
}

// The decoded pictures of a runtime's sprites, for the renderer to upload once. Sprites made
// in code (with no picture here) draw as plain colour. Lives in Runtime::services().
class SpriteImages {
public:
    static constexpr int kMaxSide = 4096;                     // pixels, either side
    static constexpr std::size_t kMaxFileBytes = 16u << 20;  // what a file may hold

    // nullptr when the sprite has no decoded picture.
    const Image* find(const ui::Sprite* sprite) const;
    // Keeps the sprite as well, so its address names it for as long as the picture is here.
    void add(std::shared_ptr<const ui::Sprite> sprite, Image image);

    // A PNG file's pixels as RGBA; nothing, with `error` saying why, for a file that is not a
    // PNG, is damaged, or is larger than kMaxSide on a side.
    static std::optional<Image> decodePng(std::span<const unsigned char> bytes, std::string& error);

private:
    struct Entry {
        std::shared_ptr<const ui::Sprite> sprite;
        Image image;
    };
    std::unordered_map<const ui::Sprite*, Entry> images_;
};

// Lets scene data name sprites: an Image's "sprite" field reads "sprites/badge" as the picture
// <data>/sprites/badge.png, decoded when the scene loads, so a missing or broken picture is a
// load error naming the file.
void installSpriteAssets(Runtime& runtime, const std::filesystem::path& dataDir);

}  // namespace engine
