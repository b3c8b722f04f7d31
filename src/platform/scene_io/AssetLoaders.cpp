#include "platform/scene_io/AssetLoaders.h"

#include "platform/scene_io/BuildContext.h"

namespace engine {
namespace {

// Passes everything on and notes whether the loader reported a problem.
class WatchedContext final : public LoadContext {
public:
    explicit WatchedContext(LoadContext& inner) : inner_(inner) {}
    bool reported = false;

    bool error(std::string message) override {
        reported = true;
        return inner_.error(std::move(message));
    }
    void pushPath(std::string_view segment) override { inner_.pushPath(segment); }
    void popPath() override { inner_.popPath(); }
    void deferReference(std::string id, std::function<std::string(GameObject&)> bind) override {
        inner_.deferReference(std::move(id), std::move(bind));
    }
    std::shared_ptr<const void> asset(std::type_index kind, std::string_view path) override {
        return inner_.asset(kind, path);
    }

private:
    LoadContext& inner_;
};

}  // namespace

void AssetLoaders::add(std::type_index kind, std::string kindName, Loader loader) {
    kinds_[kind] = Kind{std::move(kindName), std::move(loader), {}};
}

void AssetLoaders::remove(std::type_index kind) { kinds_.erase(kind); }

std::shared_ptr<const void> AssetLoaders::load(std::type_index kind, std::string_view path, LoadContext& ctx) {
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) {
        ctx.error("cannot load \"" + std::string(path) + "\": no loader is installed for this kind of asset");
        return nullptr;
    }
    const std::string key(path);
    if (auto found = it->second.loaded.find(key); found != it->second.loaded.end()) return found->second;
    // A loader may load other assets (a prefab holding prefabs) and so change the table.
    const Loader loader = it->second.loader;
    const std::string kindName = it->second.name;
    // The loader's own context when it is the scene loader's (a prefab loader hands errors of the
    // prefab's file straight to it); otherwise one that notes whether the loader complained.
    auto* build = dynamic_cast<BuildContext*>(&ctx);
    WatchedContext watched(ctx);
    const std::size_t errorsBefore = build ? build->errorCount() : 0;
    std::shared_ptr<const void> asset = loader(key, build ? ctx : watched);
    if (!asset) {
        // A failure must never pass for a field left empty on purpose.
        const bool reported = build ? build->errorCount() > errorsBefore : watched.reported;
        if (!reported) ctx.error("cannot load " + kindName + " \"" + key + "\"");
        return nullptr;
    }
    if (auto again = kinds_.find(kind); again != kinds_.end()) again->second.loaded.emplace(key, asset);
    return asset;
}

void AssetLoaders::clearCache() {
    for (auto& [kind, k] : kinds_) k.loaded.clear();
}

std::vector<AssetKindInstaller>& AssetKinds::installers() {
    static std::vector<AssetKindInstaller> all;
    return all;
}

bool AssetKinds::add(AssetKindInstaller installer) {
    installers().push_back(installer);
    return true;
}

void AssetKinds::installAll(Runtime& runtime, const std::filesystem::path& dataDir) {
    for (AssetKindInstaller install : installers()) install(runtime, dataDir);
}

}  // namespace engine
