#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Value.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/scene_io/LoadError.h"
#include "platform/scene_io/Prefab.h"

namespace engine {

class LoadContext;
class Runtime;
class Scene;

// The prefabs of one runtime: data/prefabs/<path>.json, each read once. Scene files expand
// them in place ({"prefab": "props/bottle", ...}); prefab assets for spawning are built into a
// scene of templates that never goes live. Lives in Runtime::services() and registers the
// Prefab kind with the AssetLoaders installed before it.
class PrefabLibrary {
public:
    PrefabLibrary(Runtime& runtime, std::filesystem::path dataDir);
    ~PrefabLibrary();
    PrefabLibrary(const PrefabLibrary&) = delete;
    PrefabLibrary& operator=(const PrefabLibrary&) = delete;

    const DataFolder& folder() const { return folder_; }

    // Why `path` cannot name a prefab, or empty when it can: a relative name made of letters,
    // digits, '_', '-' and '/'.
    static std::string pathProblem(std::string_view path);
    std::filesystem::path fileOf(std::string_view path) const;
    std::string labelOf(std::string_view path) const;

    // The prefab's data. nullptr after reporting through `ctx`: at its current place for a bad
    // path or a missing file, at the prefab's own file for a broken one.
    const Value* data(const std::string& path, LoadContext& ctx);

    // Prefabs being expanded, outermost first. Entering one that is already there is a cycle:
    // false, after an error naming it.
    bool enter(const std::string& path, LoadContext& ctx);
    void leave();

    // A prefab asset, loaded once per path; nullptr with the reasons in `errors`.
    std::shared_ptr<const Prefab> load(const std::string& path, LoadErrors& errors);

    // Where the prefab assets' objects live.
    Scene& templates() const { return *templates_; }

private:
    std::shared_ptr<const Prefab> buildTemplate(const std::string& path, LoadContext& ctx);

    Runtime& runtime_;
    DataFolder folder_;
    std::unique_ptr<Scene> templates_;
    std::unordered_map<std::string, Value> parsed_;
    std::vector<std::string> expanding_;
};

}  // namespace engine
