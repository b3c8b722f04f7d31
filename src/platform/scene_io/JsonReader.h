#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Value.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/scene_io/LoadError.h"

namespace engine {

// Every data file of the game is JSON, read here and nowhere else. Objects keep their keys in
// file order; a key given twice in one object is an error rather than a silent overwrite, and so
// are nesting deeper than kMaxDepth, more than kMaxValues values (a small file of tiny arrays
// would otherwise cost a hundred times its size in memory) and numbers out of the double range.
struct JsonLimits {
    static constexpr int kMaxDepth = 128;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kMaxValues = 1'000'000;
};

// Parses `text`; on failure records "label: line L, column C: problem" and returns nothing.
std::optional<Value> parseJson(std::string_view text, const std::string& label, LoadErrors& errors);

// Reads and parses a file; errors name it by `label`. A file over `maxBytes` is not read.
std::optional<Value> readJsonFile(const std::filesystem::path& file, const std::string& label, LoadErrors& errors,
                                  std::uintmax_t maxBytes = JsonLimits::kMaxFileBytes);

// The way into a data file for every reader: `path` inside the data folder ("meshes/bottle.json"),
// errors named from the folder's own name ("data/meshes/bottle.json: /parts/0: ..."). A path
// that would leave the folder is refused.
std::optional<Value> readDataFile(const DataFolder& folder, const std::string& path, LoadErrors& errors,
                                  std::uintmax_t maxBytes = JsonLimits::kMaxFileBytes);
std::optional<Value> readDataFile(const std::filesystem::path& dataDir, const std::string& path, LoadErrors& errors,
                                  std::uintmax_t maxBytes = JsonLimits::kMaxFileBytes);

}  // namespace engine
