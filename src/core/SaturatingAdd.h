#pragma once
#include <cstdint>
#include <limits>

// The stored balances (cash, grenades, experience) are 32-bit; a sum past either end stops there
// instead of wrapping round to the opposite sign.
inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
