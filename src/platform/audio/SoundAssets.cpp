#include "platform/audio/SoundAssets.h"

#include <memory>

#include "engine/Runtime.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/DataFolder.h"

namespace engine {

void installSoundAssets(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services& services = runtime.services();
    AssetLoaders& loaders = services.find<AssetLoaders>() ? services.get<AssetLoaders>() : services.emplace<AssetLoaders>();
    loaders.add<AudioClip>("sound", [&runtime, dataDir](const std::string& path, LoadContext& ctx) -> std::shared_ptr<const AudioClip> {
        if (!DataFolder::isSafeRelativePath(path)) {
            ctx.error("sound \"" + path + "\" is not a path inside the data folder");
            return nullptr;
        }
        const std::filesystem::path file = dataDir / (path + ".json");
        std::string error;
        const auto recipe = readSoundRecipeFile(file, DataFolder(dataDir).label(file), error);
        if (!recipe) {
            ctx.error(error);
            return nullptr;
        }
        auto clip = std::make_shared<const AudioClip>(synthesise(*recipe, path));
        // Upload now, while loading, so the first play costs no more than any other.
        if (auto* mixer = runtime.services().find<AudioMixer>()) mixer->prepare(clip);
        return clip;
    });
}

// Scene data anywhere may name these assets, so every runtime that reads scenes installs them.
[[maybe_unused]] static const bool registered = AssetKinds::add(&installSoundAssets);

}  // namespace engine
