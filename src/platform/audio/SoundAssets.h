#pragma once
#include <filesystem>

namespace engine {

class Runtime;

// Lets scene data name sound clips: an AudioClip field reads "sounds/rifle_shot", the recipe in
// data/sounds/rifle_shot.json, synthesised when a scene first names it (see SoundRecipe).
void installSoundAssets(Runtime& runtime, const std::filesystem::path& dataDir);

}  // namespace engine
