/*
 * Registers a "mesh" loader that passes paths to a MeshLibrary and reports failures to the load
 * context.
 */
#include "platform/render/MeshAssets.h"

#include <memory>

#include "engine/Runtime.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene_io/AssetLoaders.h"

namespace engine {

void installMeshAssets(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services& services = runtime.services();
    // The service may already exist with other loaders in it, so it is reused.
    AssetLoaders& loaders = services.find<AssetLoaders>() ? services.get<AssetLoaders>() : services.emplace<AssetLoaders>();
    // The loader's lambda shares ownership, which keeps the library alive after this function
    // returns and gives every load the same one.
    auto library = std::make_shared<MeshLibrary>(dataDir);
    loaders.add<Mesh>("mesh", [library](const std::string& path, LoadContext& ctx) -> std::shared_ptr<const Mesh> {
        std::string error;
        auto mesh = library->load(path, error);
        if (!mesh) ctx.error(error);
        return mesh;
    });
}

// Scene data anywhere may name these assets, so every runtime that reads scenes installs them.
[[maybe_unused]] static const bool registered = AssetKinds::add(&installMeshAssets);

}  // namespace engine
