#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/scene_io/SceneIo.h"

namespace scene_io_test {

// The fixture data folder next to these tests: scenes/ and prefabs/.
inline std::filesystem::path fixtureData() { return std::filesystem::path(SCENE_IO_FIXTURES) / "data"; }

// Any object of a scene by name, active or not.
inline engine::GameObject* named(const engine::Scene& scene, std::string_view name) {
    for (const auto& o : scene.objects())
        if (o->name() == name) return o.get();
    return nullptr;
}

inline std::vector<engine::GameObject*> allNamed(const engine::Scene& scene, std::string_view name) {
    std::vector<engine::GameObject*> out;
    for (const auto& o : scene.objects())
        if (o->name() == name) out.push_back(o.get());
    return out;
}

// A runtime reading the fixture folder's prefabs, and scene data built into a scene that is
// not live.
class SceneIoTest : public ::testing::Test {
protected:
    SceneIoTest() { engine::installPrefabs(runtime, fixtureData()); }

    std::vector<std::string> errorsOf(std::string_view json, const std::string& label = "bad.json") {
        engine::Scene scene(runtime, "staged", -1);
        engine::LoadErrors errors;
        const bool ok = engine::buildSceneText(runtime, json, label, scene, errors);
        EXPECT_EQ(ok, errors.empty());
        return errors.texts();
    }

    engine::Runtime runtime;
};

}  // namespace scene_io_test
