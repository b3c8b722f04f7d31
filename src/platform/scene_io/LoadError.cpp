/*
 * Keeps load errors as unique lines in the order found, up to a fixed number, and counts what
 * comes after.
 */
#include "platform/scene_io/LoadError.h"

#include "engine/Log.h"

namespace engine {

std::string LoadError::text() const {
    std::string out = file + ": ";
    if (!pointer.empty()) out += pointer + ": ";
    return out + message;
}

void LoadErrors::add(LoadError error) {
    if (errors_.size() >= kMaxKept) {
        ++dropped_;
        return;
    }
    // Below the limit a repeat is discarded without being counted as dropped.
    if (seen_.insert(error.text()).second) errors_.push_back(std::move(error));
}

void LoadErrors::add(const LoadErrors& other) {
    for (const auto& e : other.errors_) add(e);
    // Errors that did not fit here were counted by add(e); this adds those `other` had dropped
    // itself.
    dropped_ += other.dropped_;
}

std::vector<std::string> LoadErrors::texts() const {
    std::vector<std::string> out;
    out.reserve(errors_.size() + 1);
    for (const auto& e : errors_) out.push_back(e.text());
    if (dropped_ > 0) out.push_back("... and " + std::to_string(dropped_) + " more errors");
    return out;
}

void LoadErrors::log() const {
    for (const auto& line : texts()) Log::error(line);
}

}  // namespace engine
