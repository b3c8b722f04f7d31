/*
 * Works out how errors name files of the data folder, and which paths from data may be joined to
 * its root.
 */
#include "platform/scene_io/DataFolder.h"

#include <algorithm>

namespace engine {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    // Resolving first gives a root such as "." a real name. One ending in a slash has no filename,
    // so its parent is taken.
    auto full = std::filesystem::weakly_canonical(root_, ec);
    if (ec) full = root_.lexically_normal();
    if (!full.has_filename()) full = full.parent_path();
    name_ = full.filename().string();
    if (name_.empty()) name_ = root_.string();
}

std::string DataFolder::label(const std::filesystem::path& file) const {
    const auto relative = file.lexically_relative(root_);
    if (relative.empty() || relative.begin()->string() == "..") return file.generic_string();
    return name_ + "/" + relative.generic_string();
}

bool DataFolder::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        // The last segment has no slash after it; min() ends it at the path's end, and the next
        // start then stops the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
