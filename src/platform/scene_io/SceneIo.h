#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/FieldCodec.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/JsonSceneSource.h"
#include "platform/scene_io/LoadError.h"
#include "platform/scene_io/Prefab.h"
#include "platform/scene_io/PrefabLibrary.h"
#include "platform/scene_io/SceneBuilder.h"

namespace engine {

class Runtime;

// Setting a runtime up to read the game's data folder.

// Installs the AssetLoaders, a PrefabLibrary for `dataDir` and every registered asset kind
// (AssetKinds) in the runtime's services, once: a second call for the same folder keeps what
// is loaded.
PrefabLibrary& installPrefabs(Runtime& runtime, const std::filesystem::path& dataDir);

// installPrefabs, then the scenes of dataDir/scenes/build.json as the scene manager's source.
// False, with the errors logged, when build.json cannot be used (the source then has no scenes).
bool installScenes(Runtime& runtime, const std::filesystem::path& dataDir);

std::unique_ptr<JsonSceneSource> makeSceneSource(Runtime& runtime, const std::filesystem::path& dataDir);

// For tests and tools: builds scene data and, when it has no error, adds its objects to the
// active scene, where they wake at once. On errors they are logged and nothing is added.
bool loadSceneText(Runtime& runtime, std::string_view json, const std::string& label = "scene");
bool loadSceneFile(Runtime& runtime, const std::filesystem::path& file);

// A prefab asset by path ("props/bottle"), for code that spawns one; nullptr with the errors
// logged.
AssetRef<Prefab> loadPrefab(Runtime& runtime, const std::string& path);

}  // namespace engine
