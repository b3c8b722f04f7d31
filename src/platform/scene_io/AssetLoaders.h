#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/LoadContext.h"

namespace engine {

class Runtime;

// The runtime's asset kinds (prefabs, meshes, sprites, clips...) and the assets loaded so far.
// A module registers a loader for its kind; fields of type AssetRef<T> then read a path through
// it. Each path loads once per runtime; a failed load is not remembered, so its errors show again
// wherever it is used. Lives in Runtime::services().
class AssetLoaders {
public:
    // Loads the asset at `path` (as written in the scene data), reporting problems with
    // ctx.error(); nullptr on failure.
    using Loader = std::function<std::shared_ptr<const void>(const std::string& path, LoadContext& ctx)>;

    void add(std::type_index kind, std::string kindName, Loader loader);
    template <class T, class Fn>
    void add(std::string kindName, Fn load) {
        add(typeid(T), std::move(kindName),
            [load = std::move(load)](const std::string& path, LoadContext& ctx) -> std::shared_ptr<const void> {
                std::shared_ptr<const T> asset = load(path, ctx);
                return asset;
            });
    }
    // Drops the kind's loader and its loaded assets.
    void remove(std::type_index kind);
    bool has(std::type_index kind) const { return kinds_.count(kind) > 0; }

    std::shared_ptr<const void> load(std::type_index kind, std::string_view path, LoadContext& ctx);
    template <class T>
    std::shared_ptr<const T> load(std::string_view path, LoadContext& ctx) {
        return std::static_pointer_cast<const T>(load(typeid(T), path, ctx));
    }

    // Forgets every loaded asset; they live on while something still holds them.
    void clearCache();

private:
    struct Kind {
        std::string name;
        Loader loader;
        std::unordered_map<std::string, std::shared_ptr<const void>> loaded;
    };
    std::unordered_map<std::type_index, Kind> kinds_;
};

// How a module adds its asset kinds to a runtime, e.g.
//   void installMeshAssets(Runtime& runtime, const std::filesystem::path& dataDir);
using AssetKindInstaller = void (*)(Runtime& runtime, const std::filesystem::path& dataDir);

// Every installer linked into the program, registered before main from the module's source
//   [[maybe_unused]] static const bool registered = AssetKinds::add(&installMeshAssets);
// and read-only afterwards, like the component types. installPrefabs runs them all, so each runtime
// that reads scene data (the game, a test, the scene checker) knows every kind of asset.
class AssetKinds {
public:
    static bool add(AssetKindInstaller installer);
    static void installAll(Runtime& runtime, const std::filesystem::path& dataDir);

private:
    static std::vector<AssetKindInstaller>& installers();
};

}  // namespace engine
