#include "platform/ui/FontAtlasCache.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine::ui {
namespace {

constexpr char kMagic[8] = {'S', 'A', 'S', 'D', 'F', 'v', '1', '\n'};

// Written and read as raw memory, so the fields are in the machine's own byte order.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
};
// 8 + 8 + 4 + 4 + 8 bytes leave no padding; read relies on this size when it checks the file's
// length.
static_assert(sizeof(Header) == 32);

// "DejaVuSans-Bold.ttf" gives "DejaVuSans-Bold"; a name with no usable character gives "font".
// Fonts with equal stems share a file, and the key tells them apart.
std::string fileStem(std::string_view fontName) {
    std::string stem;
    for (char c : std::filesystem::path(fontName).stem().string())
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            stem.push_back(c);
    return stem.empty() ? "font" : stem;
}

// The product is taken in 64 bits so that it cannot overflow int; 4096 × 4096 is exactly the
// limit.
bool sizesAllowed(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= FontAtlasCache::maxPixels;
}

}  // namespace

FontAtlasCache::FontAtlasCache(const std::filesystem::path& folder, std::string_view fontName, std::uint64_t key)
    : file_(folder / (fileStem(fontName) + ".sdf")), key_(key) {}

// Four lanes of 8-byte words, so the multiplies overlap: the fonts and atlases hashed at every
// start (about 2.5 MB) take a fraction of a millisecond, where a byte at a time took 2-3 ms.
// Each step is a bijection of the lane for a given word, so any changed byte changes the result.
std::uint64_t FontAtlasCache::hash(std::span<const unsigned char> bytes, std::uint64_t seed) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * k;
        return h ^ (h >> 29);
    };
    std::uint64_t lanes[4] = {seed, seed + k, seed + 2 * k, seed + 3 * k};
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (std::size_t lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i + lane * 8, 8);
            lanes[lane] = mix(lanes[lane], word);
        }
    for (; i < n; ++i) lanes[i % 4] = mix(lanes[i % 4], bytes[i] + 0x100u * (i + 1));
    std::uint64_t h = mix(seed, n);
    for (const std::uint64_t lane : lanes) h = mix(h, lane);
    return h;
}

std::optional<std::vector<std::uint8_t>> FontAtlasCache::read(int width, int height) const {
    if (!sizesAllowed(width, height)) return std::nullopt;
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    // The length must match exactly: a 512 × 512 atlas needs 262144 + 32 bytes.
    if (ec || size != sizeof(Header) + count) return std::nullopt;

    std::ifstream in(file_, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key_ ||
        header.width != static_cast<std::uint32_t>(width) || header.height != static_cast<std::uint32_t>(height))
        return std::nullopt;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(count));
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(count))) return std::nullopt;
    if (hash(pixels) != header.checksum) return std::nullopt;
    return pixels;
}

bool FontAtlasCache::write(int width, int height, std::span<const std::uint8_t> pixels, std::string& error) const {
    if (!sizesAllowed(width, height) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "the atlas has the wrong size";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key_;
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.checksum = hash(pixels);

    // One temporary name per process, so two games starting at once never write the same file.
    std::filesystem::path temporary = file_;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // Closed before the test because buffered bytes may only fail to reach the disk at this
        // point.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    // The temporary file is in the same folder, so the rename stays on one file system and
    // replaces an older atlas in one step.
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        // Taken before the removal below, which overwrites `ec`.
        error = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine::ui
