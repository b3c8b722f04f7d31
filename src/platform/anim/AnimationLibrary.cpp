/*
 * Resolves asset paths from scene data to clips and controllers, reading a file when it is first
 * asked for and answering later requests from a map. Both lookups go through one step that finds
 * or loads the parsed file; a clip path is first cut at its '#'. A failed lookup gives a null
 * pointer and a message, which the registered loaders hand to the load context. Both loaders share
 * one library, so a clip and a controller from the same file cost one read.
 */
#include "platform/anim/AnimationLibrary.h"

#include "engine/Runtime.h"
#include "platform/scene_io/AssetLoaders.h"

namespace engine {

std::string AnimationLibrary::label(std::string_view path) const {
    return DataFolder(dataDir_).label(dataDir_ / (std::string(path) + ".json"));
}

const AnimationFile* AnimationLibrary::file(std::string_view path, std::string& error) {
    std::string name(path);
    // "anim/x.json" and "anim/x" become the same key and share one entry. A bare ".json" has no
    // stem and stays as it is.
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    if (auto it = files_.find(name); it != files_.end()) return &it->second;
    try {
        // The load runs before emplace, so a file that throws leaves no entry and the next request
        // reads it again. Map nodes stay in place as others are added, so the returned pointer
        // outlasts later loads.
        auto [it, added] = files_.emplace(name, loadAnimationFile(DataFolder(dataDir_), name + ".json"));
        return &it->second;
    } catch (const AnimationDataError& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view path, std::string& error) {
    const auto hash = path.find('#');
    if (hash == std::string_view::npos) {
        error = "a clip path names its file and the clip: \"" + std::string(path) + "#name\"";
        return nullptr;
    }
    const AnimationFile* found = file(path.substr(0, hash), error);
    if (!found) return nullptr;
    auto clip = found->clip(path.substr(hash + 1));
    if (!clip) error = label(path.substr(0, hash)) + " has no clip \"" + std::string(path.substr(hash + 1)) + "\"";
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view path, std::string& error) {
    const AnimationFile* found = file(path, error);
    if (!found) return nullptr;
    if (!found->controller) error = label(path) + " has no controller";
    return found->controller;
}

void installAnimationAssets(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services& services = runtime.services();
    AssetLoaders& loaders = services.find<AssetLoaders>() ? services.get<AssetLoaders>() : services.emplace<AssetLoaders>();
    auto library = std::make_shared<AnimationLibrary>(dataDir);
    loaders.add<AnimationClip>("animation clip", [library](const std::string& path, LoadContext& ctx) {
        std::string error;
        auto clip = library->clip(path, error);
        if (!clip) ctx.error(error);
        return clip;
    });
    loaders.add<AnimatorController>("animator controller", [library](const std::string& path, LoadContext& ctx) {
        std::string error;
        auto controller = library->controller(path, error);
        if (!controller) ctx.error(error);
        return controller;
    });
}

// Scene data anywhere may name these assets, so every runtime that reads scenes installs them.
[[maybe_unused]] static const bool registered = AssetKinds::add(&installAnimationAssets);

}  // namespace engine
