/*
 * Errors, including refused references and assets, go through error(), which puts the current path
 * before the first message and drops the rest.
 */
#include "engine/PlainDataContext.h"

namespace engine {

bool PlainDataContext::error(std::string message) {
    if (first_.empty()) first_ = pointer() + ": " + message;
    return false;
}

void PlainDataContext::deferReference(std::string, std::function<std::string(GameObject&)>) {
    error(what_ + " cannot refer to scene objects");
}

std::shared_ptr<const void> PlainDataContext::asset(std::type_index, std::string_view) {
    error(what_ + " cannot refer to assets");
    return nullptr;
}

std::string PlainDataContext::pointer() const {
    std::string p;
    // Segments "points" and "2" give "/points/2".
    for (const auto& s : path_) p += "/" + s;
    return p.empty() ? "/" : p;
}

}  // namespace engine
