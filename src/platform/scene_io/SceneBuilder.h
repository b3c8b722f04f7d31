#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Value.h"
#include "platform/scene_io/LoadError.h"

namespace engine {

class Runtime;
class Scene;

// Builds the objects of one scene file into `scene`, which must not be live: nothing wakes
// until the scene manager activates it. True when the data has no error; otherwise every error
// found is in `errors` and the scene is only fit to be thrown away. `label` names the file in
// errors; `expectedName`, when given, is the name the file must declare. Prefabs come from the
// runtime's PrefabLibrary (see installPrefabs).
bool buildScene(Runtime& runtime, const Value& data, const std::string& label, Scene& scene, LoadErrors& errors,
                std::string_view expectedName = {});
bool buildSceneText(Runtime& runtime, std::string_view json, const std::string& label, Scene& scene,
                    LoadErrors& errors);
bool buildSceneFile(Runtime& runtime, const std::filesystem::path& file, const std::string& label, Scene& scene,
                    LoadErrors& errors, std::string_view expectedName = {});

}  // namespace engine
