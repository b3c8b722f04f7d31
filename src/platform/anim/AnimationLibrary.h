#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationData.h"

namespace engine {

class Runtime;

// The animation files of a data folder, each read once. Paths are as scene data writes them:
// "anim/bottle_thrower" is the file data/anim/bottle_thrower.json (its controller), and
// "anim/bottle_thrower#throw" its clip named "throw".
class AnimationLibrary {
public:
    explicit AnimationLibrary(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

    // nullptr with `error` saying why.
    std::shared_ptr<const AnimationClip> clip(std::string_view path, std::string& error);
    std::shared_ptr<const AnimatorController> controller(std::string_view path, std::string& error);

private:
    const AnimationFile* file(std::string_view path, std::string& error);
    std::string label(std::string_view path) const;

    std::filesystem::path dataDir_;
    std::map<std::string, AnimationFile, std::less<>> files_;
};

// Lets scene data name clips and controllers by path: fields of type AssetRef<AnimationClip>
// and AssetRef<AnimatorController> then read through the runtime's asset loaders.
void installAnimationAssets(Runtime& runtime, const std::filesystem::path& dataDir);

}  // namespace engine
