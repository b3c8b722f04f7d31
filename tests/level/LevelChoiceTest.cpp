/*
 * Checks that a --level number is stored when the gameplay scene has that level, and that a
 * refusal says why. Each test opens a ScopedPrefs first, to keep what chooseLevel stores apart
 * from other saved data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/PrefsManager.h"
#include "level/LevelChoice.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/TempDir.h"

namespace {

TEST(LevelChoice, ALevelOfTheShippedSceneIsStoredAndOneBeyondIsRefusedByName) {
    engine::ScopedPrefs prefs;
    std::string error;
    EXPECT_EQ(gameplayLevelCount(STEADY_DATA, error), 3) << error;

    EXPECT_TRUE(chooseLevel(STEADY_DATA, 2, error)) << error;
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 2);

    // Three levels are numbered 0 to 2, so 3 is the first number out of range. The 2 stored before
    // must survive the refusal.
    EXPECT_FALSE(chooseLevel(STEADY_DATA, 3, error));
    EXPECT_EQ(error, "--level 3: no such level; the levels are 0 to 2");
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 2) << "nothing stored";
}

TEST(LevelChoice, AGameplaySceneWithoutLevelsIsReportedWithItsFile) {
    engine::ScopedPrefs prefs;
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    struct Case {
        const char* scene;
        const char* error;
    };
    const Case cases[] = {
        {R"({ "name": "Gameplay", "objects": [ { "name": "Sun" } ] })",
         "scenes/Gameplay.json: no level controller with a list of levels"},
        {R"({ "name": "Gameplay", "objects": [ { "name": "Game", "children": [
             { "name": "Controller", "components": { "LevelsController": { "levels": [] } } } ] } ] })",
         "--level 0: no such level; the gameplay scene has none"},
        {R"({ "name": "Gameplay", "objects": [ )", "Gameplay.json"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before chooseLevel reads it. Each case overwrites the one before.
        std::ofstream(dir / "scenes" / "Gameplay.json") << c.scene;
        std::string error;
        EXPECT_FALSE(chooseLevel(dir.path(), 0, error)) << c.scene;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
