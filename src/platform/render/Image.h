#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// An 8-bit RGBA picture, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // (0, 0) is the top left pixel; components 0..1.
    Color at(int x, int y) const;
};

// Writes the picture as an opaque PNG; false with `error` set when it cannot.
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);

}  // namespace engine
