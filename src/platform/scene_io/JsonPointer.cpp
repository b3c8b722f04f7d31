/*
 * Builds the pointer text that errors show; with no segments it is empty, which means the whole
 * document.
 */
#include "platform/scene_io/JsonPointer.h"

namespace engine {

void JsonPointer::push(std::string_view segment) {
    std::string escaped;
    escaped.reserve(segment.size());
    // One pass escapes each character once: "a/b~c" becomes "a~1b~0c", and a literal "~1" becomes
    // "~01".
    for (char c : segment) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    segments_.push_back(std::move(escaped));
}

std::string JsonPointer::text() const {
    std::string out;
    for (const auto& s : segments_) out += "/" + s;
    return out;
}

std::string JsonPointer::textWith(std::string_view lastSegment) const {
    JsonPointer longer = *this;
    longer.push(lastSegment);
    return longer.text();
}

}  // namespace engine
