/*
 * Builds a scene from a parsed value, a text or a file. The last two only parse first and then
 * join buildScene(), using the same label and error list, so the caller finds syntax and content
 * errors together.
 */
#include "platform/scene_io/SceneBuilder.h"

#include "engine/Runtime.h"
#include "platform/scene_io/BuildContext.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/ObjectBuilder.h"
#include "platform/scene_io/PrefabLibrary.h"

namespace engine {

bool buildScene(Runtime& runtime, const Value& data, const std::string& label, Scene& scene, LoadErrors& errors,
                std::string_view expectedName) {
    BuildContext ctx(runtime, errors, label);
    ObjectBuilder(ctx, scene, runtime.services().find<PrefabLibrary>()).buildScene(data, expectedName);
    // Runs after the whole walk and before failed(), so errors it adds also fail the build.
    ctx.finish(true);
    return !ctx.failed();
}

bool buildSceneText(Runtime& runtime, std::string_view json, const std::string& label, Scene& scene,
                    LoadErrors& errors) {
    const auto data = parseJson(json, label, errors);
    // A parse failure returns before `scene` is touched. No expected name is passed, so the text
    // may declare any.
    return data && buildScene(runtime, *data, label, scene, errors);
}

bool buildSceneFile(Runtime& runtime, const std::filesystem::path& file, const std::string& label, Scene& scene,
                    LoadErrors& errors, std::string_view expectedName) {
    const auto data = readJsonFile(file, label, errors);
    return data && buildScene(runtime, *data, label, scene, errors, expectedName);
}

}  // namespace engine
