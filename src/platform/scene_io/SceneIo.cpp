/*
 * Installs the services that load prefabs and scenes, and offers single calls that load and log
 * their own errors. A scene text or file is first built into a staged scene on the stack; only a
 * result without errors moves to the active scene, so a failed load leaves that one unchanged.
 */
#include "platform/scene_io/SceneIo.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {
namespace {

bool addToActiveScene(Runtime& runtime, Scene& staged) {
    Scene& active = runtime.scenes().activeScene();
    // Held separately because take() removes the roots from the staged scene during the loop.
    const auto roots = staged.rootObjects();
    for (GameObject* root : roots) active.adopt(staged.take(*root));
    // A second pass, so that every root is already in the active scene when the first one wakes.
    for (GameObject* root : roots)
        if (root->activeInHierarchy()) runtime.activateTree(*root);
    return true;
}

}  // namespace

PrefabLibrary& installPrefabs(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services& services = runtime.services();
    if (auto* library = services.find<PrefabLibrary>(); library && library->folder().root() == dataDir)
        return *library;
    // The old library unregisters the Prefab kind when destroyed, so it has to go before the new
    // one registers.
    services.remove<PrefabLibrary>();
    // The library registers its loader only if it finds AssetLoaders during construction.
    if (!services.find<AssetLoaders>()) services.emplace<AssetLoaders>();
    PrefabLibrary& library = services.emplace<PrefabLibrary>(runtime, dataDir);
    AssetKinds::installAll(runtime, dataDir);
    return library;
}

std::unique_ptr<JsonSceneSource> makeSceneSource(Runtime& runtime, const std::filesystem::path& dataDir) {
    return std::make_unique<JsonSceneSource>(runtime, dataDir);
}

bool installScenes(Runtime& runtime, const std::filesystem::path& dataDir) {
    installPrefabs(runtime, dataDir);
    auto source = makeSceneSource(runtime, dataDir);
    const bool ok = source->errors().empty();
    source->errors().log();
    // Set even after errors, when the source has no scenes; the move leaves `source` null, so its
    // errors are read first.
    runtime.scenes().setSource(std::move(source));
    return ok;
}

bool loadSceneText(Runtime& runtime, std::string_view json, const std::string& label) {
    Scene staged(runtime, label, -1);
    LoadErrors errors;
    if (!buildSceneText(runtime, json, label, staged, errors)) {
        errors.log();
        return false;
    }
    return addToActiveScene(runtime, staged);
}

bool loadSceneFile(Runtime& runtime, const std::filesystem::path& file) {
    const std::string label = file.generic_string();
    Scene staged(runtime, label, -1);
    LoadErrors errors;
    if (!buildSceneFile(runtime, file, label, staged, errors)) {
        errors.log();
        return false;
    }
    return addToActiveScene(runtime, staged);
}

AssetRef<Prefab> loadPrefab(Runtime& runtime, const std::string& path) {
    LoadErrors errors;
    auto* library = runtime.services().find<PrefabLibrary>();
    if (!library) {
        Log::error("prefab \"" + path + "\" cannot be loaded: no prefab folder is set up");
        return nullptr;
    }
    auto prefab = library->load(path, errors);
    // Writes nothing when the list is empty; after a failure the returned reference is null.
    errors.log();
    return prefab;
}

}  // namespace engine
