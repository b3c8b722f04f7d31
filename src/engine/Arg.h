#pragma once
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The one optional argument of a message, a delayed call or a handler binding.
using Arg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

inline ArgKind argKind(const Arg& arg) { return static_cast<ArgKind>(arg.index()); }
std::string_view argKindName(ArgKind kind);

}  // namespace engine
