#include "platform/scene_io/DataFolder.h"

namespace engine {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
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

}  // namespace engine
