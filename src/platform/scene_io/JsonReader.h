#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Value.h"
#include "platform/scene_io/LoadError.h"

namespace engine {

// Scene data files are JSON. Objects keep their keys in file order; a key given twice in one
// object is an error rather than a silent overwrite, and so is nesting deeper than kMaxDepth.
struct JsonLimits {
    static constexpr int kMaxDepth = 128;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
};

// Parses `text`; on failure records "label: line L, column C: problem" and returns nothing.
std::optional<Value> parseJson(std::string_view text, const std::string& label, LoadErrors& errors);

// Reads and parses a file; errors name it by `label`.
std::optional<Value> readJsonFile(const std::filesystem::path& file, const std::string& label, LoadErrors& errors);

}  // namespace engine
