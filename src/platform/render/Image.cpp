/*
 * Reads single pixels of a picture as 0..1 colours, and writes a whole picture to disk with its
 * alpha dropped.
 */
#include "platform/render/Image.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

Color Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    // Four bytes a pixel, row by row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4
    // = 92.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // The exact size matters: the copy below runs over `pixels` but writes into a buffer sized
    // from width and height.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "no picture to write";
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    for (size_t p = 0, q = 0; p < image.pixels.size(); p += 4, q += 3) {
        rgb[q] = image.pixels[p];
        rgb[q + 1] = image.pixels[p + 1];
        rgb[q + 2] = image.pixels[p + 2];
    }
    if (file.has_parent_path()) {
        // Taking the code avoids an exception; a folder that could not be made shows up as a
        // failed write.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Cleared so the message cannot quote a stale reason from an earlier call.
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 3, rgb.data(), image.width * 3)) {
        error = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace engine
