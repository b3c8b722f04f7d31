#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// A font's baked distance field kept on disk between runs. The file carries a key made from the
// font's bytes and the bake settings, its size and a checksum of the pixels: a file that is
// missing, stale, truncated, damaged or foreign reads as nothing and the caller bakes afresh.
class FontAtlasCache {
public:
    // `fontName` gives the file its name (its stem, in letters, digits, '-' and '_').
    FontAtlasCache(const std::filesystem::path& folder, std::string_view fontName, std::uint64_t key);

    std::optional<std::vector<std::uint8_t>> read(int width, int height) const;
    // Writes through a temporary file and a rename, so a reader never sees half a file.
    bool write(int width, int height, std::span<const std::uint8_t> pixels, std::string& error) const;

    const std::filesystem::path& file() const { return file_; }

    // A fast 64-bit hash of the bytes (not a cryptographic one).
    static std::uint64_t hash(std::span<const unsigned char> bytes, std::uint64_t seed = 14695981039346656037ull);

    // Larger atlases are refused before anything is allocated.
    static constexpr std::uint64_t maxPixels = 16u << 20;

private:
    std::filesystem::path file_;
    std::uint64_t key_;
};

}  // namespace engine::ui
