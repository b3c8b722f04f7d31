#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// One stored preference: its type travels with it, so a read of another type can fall back
// to the caller's default instead of reinterpreting the value.
using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// Every key of a store with its value; looked up by string_view without building a string.
using PrefEntries = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

}  // namespace engine
