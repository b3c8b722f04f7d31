/*
 * Checks a requested level number against the gameplay scene's data before saving it, without
 * building the scene's objects. `chooseLevel` asks `gameplayLevelCount` for the count, which reads
 * the JSON and searches the object tree through `findLevels`. A failure at either stage fills
 * `error` and leaves the preferences untouched.
 */
#include "level/LevelChoice.h"

#include "core/PrefsManager.h"
#include "engine/Value.h"
#include "platform/scene_io/JsonReader.h"

namespace {

constexpr const char* kGameplayScene = "scenes/Gameplay.json";

// The `levels` list of the first LevelsController among the objects, children included.
const engine::Value* findLevels(const engine::Value& objects) {
    // Also ends the recursion when "children" is not a list.
    if (!objects.isArray()) return nullptr;
    for (const engine::Value& object : objects.asArray()) {
        if (!object.isObject()) continue;
        // An object's own components are tried before its children, and a controller lacking
        // "levels" does not stop the search.
        if (const engine::Value* components = object.find("components"); components && components->isObject())
            if (const engine::Value* controller = components->find("LevelsController"); controller && controller->isObject())
                if (const engine::Value* levels = controller->find("levels")) return levels;
        if (const engine::Value* children = object.find("children"))
            if (const engine::Value* found = findLevels(*children)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<int> gameplayLevelCount(const std::filesystem::path& gameData, std::string& error) {
    engine::LoadErrors errors;
    const std::optional<engine::Value> scene = engine::readDataFile(gameData, kGameplayScene, errors);
    if (!scene) {
        error = errors.texts().empty() ? std::string(kGameplayScene) + ": cannot be read" : errors.texts().front();
        return std::nullopt;
    }
    const engine::Value* objects = scene->isObject() ? scene->find("objects") : nullptr;
    const engine::Value* levels = objects ? findLevels(*objects) : nullptr;
    // `findLevels` returns "levels" whatever its type, so the array check belongs here.
    if (!levels || !levels->isArray()) {
        error = std::string(kGameplayScene) + ": no level controller with a list of levels";
        return std::nullopt;
    }
    // Counts entries as listed, empty ones included, so the indices match positions in the list.
    return static_cast<int>(levels->asArray().size());
}

bool chooseLevel(const std::filesystem::path& gameData, int level, std::string& error) {
    const std::optional<int> count = gameplayLevelCount(gameData, error);
    if (!count) return false;
    // Levels count from 0: with 5 in the scene, 4 is accepted and 5 is refused with "the levels
    // are 0 to 4".
    if (level < 0 || level >= *count) {
        error = "--level " + std::to_string(level) + ": no such level; " +
                (*count == 0 ? std::string("the gameplay scene has none")
                             : "the levels are 0 to " + std::to_string(*count - 1));
        return false;
    }
    PrefsManager::setCurrentLevel(level);
    return true;
}
