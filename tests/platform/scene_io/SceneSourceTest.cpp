/*
 * Tests the step from a data folder to loadable scenes: build.json gives the scenes their indices
 * and names, and a scene's file is read when it is built. The first tests go through the runtime's
 * scene manager with the fixture folder. The later ones write small folders of their own and use
 * JsonSceneSource directly, reading its collected errors instead of the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SceneIoFixture.h"
#include "TestComponents.h"
#include "engine/Log.h"
#include "support/TempDir.h"

using namespace engine;
using scene_io_test::fixtureData;
using scene_io_test::named;

namespace {

// Keeps the error lines in the order they were logged, so the exact comparison below is not upset
// by messages of other levels.
std::vector<std::string> errorLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

// Broken is listed and has index 1 although it cannot be built: installing reads the list and
// leaves faults inside a scene to its load.
TEST(JsonSceneSource, TheBuildListGivesIndicesAndNames) {
    Runtime runtime;
    ASSERT_TRUE(installScenes(runtime, fixtureData()));
    EXPECT_EQ(runtime.scenes().sceneCountInBuildSettings(), 2);
    EXPECT_EQ(runtime.scenes().sceneName(0), "Menu");
    EXPECT_EQ(runtime.scenes().buildIndexOf("Broken"), 1);
    ASSERT_TRUE(runtime.scenes().loadSceneNow(0));
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Menu");
}

TEST(JsonSceneSource, AFailingSceneLeavesTheRunningOneUntouched) {
    Runtime runtime;
    installScenes(runtime, fixtureData());
    ASSERT_TRUE(runtime.scenes().loadSceneNow("Menu"));
    // A Ref can be tested after the failed load to see whether the object still exists. The probe
    // pointer next to it is raw and may be used just when that test holds.
    Ref<GameObject> player(named(runtime.scenes().activeScene(), "Player"));
    auto* probe = player->getComponent<Probe>();

    LogCapture log;
    runtime.scenes().loadScene("Broken");
    // Runs one whole frame after the request, so the checks below see its outcome.
    runtime.frame(1.0f / 60);
    // The reference error of object 1 follows the prefab error of object 2, so ids are looked up
    // after the objects have been read. The last line is the summary of the failed load.
    EXPECT_EQ(errorLines(log), (std::vector<std::string>{
                                   R"(data/scenes/Broken.json: /objects/0/components/Phantom: unknown component type "Phantom")",
                                   R"(data/scenes/Broken.json: /objects/2/prefab: bad prefab path "../outside": ".." is not allowed)",
                                   R"(data/scenes/Broken.json: /objects/1/components/Loading/loadingBar: no object with id "nowhere")",
                                   "Scene 'Broken' was not loaded; the current scene stays"}));
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Menu");
    ASSERT_TRUE(player);
    // Still 1: the player was neither rebuilt nor woken a second time.
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(runtime.find("Ghost"), nullptr);
}

struct BuildList {
    const char* what;
    const char* json;  // nullptr: no build.json at all
    std::vector<std::string> errors;
};

// A scene's index is its position in the list. If a bad entry at 1 were skipped, the scene at 2
// would answer to index 1, so one bad entry empties the list, valid names included.
TEST(JsonSceneSource, ABrokenBuildListGivesNoScenesRatherThanShiftedOnes) {
    const BuildList cases[] = {
        {"missing", nullptr, {"data/scenes/build.json: no such file"}},
        {"not a list", R"({"scenes": "Main"})", {R"(data/scenes/build.json: expected {"scenes": ["Name", ...]})"}},
        {"bad entries", R"({"scenes": ["Main", "../Main", 3, "Main"], "extra": 1})",
         {R"(data/scenes/build.json: /extra: unknown key "extra")",
          R"(data/scenes/build.json: /scenes/1: a scene name is a non-empty string of letters, digits, '_', '-' and spaces)",
          R"(data/scenes/build.json: /scenes/2: a scene name is a non-empty string of letters, digits, '_', '-' and spaces)",
          R"(data/scenes/build.json: /scenes/3: scene "Main" is listed twice)"}},
    };
    for (const auto& c : cases) {
        // A new folder per case, so the build.json of one case cannot be found by the next.
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "data/scenes");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the source reads it.
        if (c.json) std::ofstream(dir / "data/scenes/build.json") << c.json;
        Runtime runtime;
        JsonSceneSource source(runtime, dir / "data");
        EXPECT_EQ(source.errors().texts(), c.errors) << c.what;
        EXPECT_EQ(source.sceneCount(), 0) << c.what;
    }
}

// The list entry and the file name agree on Main, and the name inside the file is the odd one out.
TEST(JsonSceneSource, ASceneFileMustDeclareItsOwnName) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "data/scenes");
    std::ofstream(dir / "data/scenes/build.json") << R"({"scenes": ["Main"]})";
    std::ofstream(dir / "data/scenes/Main.json") << R"({"name": "Gameplay", "objects": []})";
    Runtime runtime;
    JsonSceneSource source(runtime, dir / "data");
    Scene scene(runtime, "Main", 0);
    LoadErrors errors;
    EXPECT_FALSE(source.build(0, scene, errors));
    EXPECT_EQ(errors.texts(), std::vector<std::string>{
                                  R"(data/scenes/Main.json: /name: the scene is called "Gameplay" but its file is Main.json)"});
}

}  // namespace
