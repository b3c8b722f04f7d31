/*
 * Reads the build list once, in the constructor, and answers later scene lookups from the names it
 * kept. Building a scene turns the index into a name and the name into a file of the data folder,
 * then hands that file to buildSceneFile() together with the name it must declare. Errors of the
 * list stay with the source, while each build collects its own.
 */
#include "platform/scene_io/JsonSceneSource.h"

#include <algorithm>

#include "engine/Scene.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/JsonPointer.h"
#include "platform/scene_io/SceneBuilder.h"

namespace engine {
namespace {

// A listed name becomes a file name, so '/' and '.' are left out and it cannot lead to another
// folder.
bool sceneNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ';
}

}  // namespace

JsonSceneSource::JsonSceneSource(Runtime& runtime, std::filesystem::path dataDir)
    : runtime_(runtime), folder_(std::move(dataDir)) {
    readBuildList();
}

void JsonSceneSource::readBuildList() {
    const std::string label = folder_.label(folder_.buildList());
    const auto data = readJsonFile(folder_.buildList(), label, errors_);
    // The reason is already in errors_; names_ stays empty, so sceneCount() is 0.
    if (!data) return;
    const Value* scenes = data->find("scenes");
    if (!data->isObject() || !scenes || !scenes->isArray()) {
        errors_.add({label, {}, "expected {\"scenes\": [\"Name\", ...]}"});
        return;
    }
    for (const auto& [key, value] : data->asObject())
        if (key != "scenes") errors_.add({label, JsonPointer{}.textWith(key), "unknown key \"" + key + "\""});
    std::vector<std::string> names;
    for (size_t i = 0; i < scenes->asArray().size(); ++i) {
        const Value& entry = scenes->asArray()[i];
        const std::string at = "/scenes/" + std::to_string(i);
        if (!entry.isString() || entry.asString().empty() ||
            !std::all_of(entry.asString().begin(), entry.asString().end(), sceneNameCharacter)) {
            // The loop goes on after a bad entry so that one run reports them all. The pointer
            // uses the position in the file, not in `names`.
            errors_.add({label, at, "a scene name is a non-empty string of letters, digits, '_', '-' and spaces"});
            continue;
        }
        if (std::find(names.begin(), names.end(), entry.asString()) != names.end()) {
            errors_.add({label, at, "scene \"" + entry.asString() + "\" is listed twice"});
            continue;
        }
        names.push_back(entry.asString());
    }
    // Keeping only the good names would move the rest: in ["A", "b/c", "D"], "D" would slip from
    // index 2 to 1.
    if (errors_.empty()) names_ = std::move(names);
}

std::string JsonSceneSource::sceneName(int buildIndex) const {
    // No listed name is empty, so build() can take an empty result to mean a bad index.
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return names_[static_cast<size_t>(buildIndex)];
}

bool JsonSceneSource::build(int buildIndex, Scene& scene) {
    LoadErrors errors;
    const bool ok = build(buildIndex, scene, errors);
    errors.log();
    return ok;
}

bool JsonSceneSource::build(int buildIndex, Scene& scene, LoadErrors& errors) {
    const std::string name = sceneName(buildIndex);
    if (name.empty()) {
        errors.add({folder_.label(folder_.buildList()), {}, "no scene with build index " + std::to_string(buildIndex)});
        return false;
    }
    const auto file = folder_.sceneFile(name);
    return buildSceneFile(runtime_, file, folder_.label(file), scene, errors, name);
}

}  // namespace engine
