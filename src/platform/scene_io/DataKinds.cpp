/*
 * Holds the list of registered data kinds, matches paths against their patterns and runs the check
 * of a matching kind on one file.
 */
#include "platform/scene_io/DataKinds.h"

namespace engine {

std::vector<DataKind>& DataKinds::kinds() {
    // A function-local static exists from the first call on, so modules can register during static
    // initialisation in any order.
    static std::vector<DataKind> list;
    return list;
}

bool DataKinds::add(DataKind kind) {
    kinds().push_back(std::move(kind));
    return true;
}

const std::vector<DataKind>& DataKinds::all() { return kinds(); }

const DataKind* DataKinds::find(std::string_view path) {
    for (const DataKind& kind : kinds())
        if (matches(kind.pattern, path)) return &kind;
    return nullptr;
}

bool DataKinds::matches(std::string_view pattern, std::string_view path) {
    // Backtracking over the last star is enough for patterns this small.
    if (pattern.empty()) return path.empty();
    if (pattern.starts_with("**")) {
        for (std::size_t skip = 0; skip <= path.size(); ++skip)
            if (matches(pattern.substr(2), path.substr(skip))) return true;
        return false;
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= path.size(); ++skip) {
            if (matches(pattern.substr(1), path.substr(skip))) return true;
            if (skip < path.size() && path[skip] == '/') return false;
        }
        return false;
    }
    return !path.empty() && pattern.front() == path.front() && matches(pattern.substr(1), path.substr(1));
}

bool checkDataFile(const DataKind& kind, const DataFolder& folder, const std::string& path, LoadErrors& errors) {
    // The list may already hold errors of other files, and a full one grows only in dropped(), so
    // both are compared.
    const std::size_t before = errors.size() + errors.dropped();
    const auto data = readDataFile(folder, path, errors, kind.maxBytes);
    if (data) kind.check(*data, DataFile{folder, path, folder.label(folder.root() / path)}, errors);
    return errors.size() + errors.dropped() == before;
}

}  // namespace engine
