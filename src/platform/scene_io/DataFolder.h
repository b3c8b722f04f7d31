#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's data folder: scenes/ (build.json and one file per scene) and prefabs/. Errors name
// files from the folder's own name on ("data/scenes/Main.json"), wherever it lies.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path scenes() const { return root_ / "scenes"; }
    std::filesystem::path prefabs() const { return root_ / "prefabs"; }
    std::filesystem::path buildList() const { return scenes() / "build.json"; }
    std::filesystem::path sceneFile(const std::string& name) const { return scenes() / (name + ".json"); }

    // A path from scene data that stays inside the folder: relative, with no empty, "." or ".."
    // segments and no backslashes.
    static bool isSafeRelativePath(std::string_view path);

    // How errors name a file under the folder.
    std::string label(const std::filesystem::path& file) const;
    // The folder's own name, which labels start with ("data").
    const std::string& name() const { return name_; }

private:
    std::filesystem::path root_;
    std::string name_;
};

}  // namespace engine
