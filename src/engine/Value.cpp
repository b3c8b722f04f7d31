/*
 * Looks up object members by linear scan, so with duplicate keys the first in file order wins.
 */
#include "engine/Value.h"

namespace engine {

const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const auto& [name, value] : asObject())
        if (name == key) return &value;
    return nullptr;
}

Value* Value::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Value&>(*this).find(key));
}

// The case numbers follow the order of alternatives in data_, from monostate at 0; reordering that
// variant means renumbering here.
std::string_view Value::kindName() const {
    switch (data_.index()) {
        case 0: return "null";
        case 1: return "boolean";
        case 2: return "integer";
        case 3: return "number";
        case 4: return "string";
        case 5: return "array";
        default: return "object";
    }
}

}  // namespace engine
