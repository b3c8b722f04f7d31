/*
 * Tests loading scenes by index and by name, at once, at the end of a frame or over several
 * frames, and what a change of scene does to objects, time and listeners. The fixture supplies
 * three working scenes at indices 0 to 2 and a fourth whose builder fails. Each working scene has
 * one root with a Counter, whose static count tells how many were destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/EngineFixture.h"

using namespace engine;
using engine_test::kStep;

namespace {

class Counter : public Behaviour {
public:
    void update() override { ++updates; }
    void onDestroy() override { ++destroyed; }
    int updates = 0;
    static inline int destroyed = 0;
};
STEADY_REGISTER(Counter) { (void)r; }

struct SceneManagerTest : ::testing::Test {
    SceneManagerTest() {
        auto scenes = std::make_unique<engine_test::ScriptedScenes>();
        for (const char* name : {"Splash", "Main", "Gameplay"})
            scenes->add(name, [name](Scene& scene) {
                // name is captured by value and points at a string literal, so the builder can run
                // long after the loop has ended.
                scene.createObject(std::string(name) + " root").addComponent<Counter>();
                return true;
            });
        scenes->add("Broken", [](Scene& scene) {
            // Creates an object before failing, so a test can check that nothing of the failed
            // scene stays behind.
            scene.createObject("half built");
            return false;
        });
        runtime.scenes().setSource(std::move(scenes));
        // The count is static and would otherwise carry over from the test before.
        Counter::destroyed = 0;
    }
    Runtime runtime;
};

TEST_F(SceneManagerTest, LoadsByIndexAndByNameAtTheEndOfTheFrame) {
    ASSERT_TRUE(runtime.scenes().loadSceneNow(0));
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Splash");
    runtime.scenes().loadScene("Main");
    // loadScene only files a request; the old scene stays active until the frame has run.
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Splash");
    runtime.frame(kStep);
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Main");
    EXPECT_EQ(runtime.scenes().activeScene().buildIndex(), 1);
    EXPECT_NE(runtime.find("Main root"), nullptr);
    EXPECT_EQ(runtime.find("Splash root"), nullptr);
    EXPECT_EQ(Counter::destroyed, 1);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndSwitchesWhenDone) {
    runtime.scenes().loadSceneNow(0);
    auto op = runtime.scenes().loadSceneAsync(2);
    ASSERT_TRUE(op);
    std::vector<float> progress{op->progress()};
    while (!op->isDone()) {
        runtime.frame(kStep);
        progress.push_back(op->progress());
        // Ends the test if the load never finishes, instead of looping for ever.
        ASSERT_LT(progress.size(), 10u);
    }
    // The first value is read before any frame, then one after each: 0.9 after the first and 1.0
    // once the switch is done.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f, 1.0f}));
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Gameplay");
    EXPECT_FALSE(op->failed());
}

TEST_F(SceneManagerTest, EverySceneChangeResetsTheTimeScaleAndTellsListeners) {
    std::vector<std::string> told;
    runtime.scenes().onActiveSceneChanged([&](Scene& next) { told.push_back(next.name()); });
    runtime.setTimeScale(0);
    runtime.scenes().loadScene(1);
    runtime.frame(kStep);
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_EQ(told, std::vector<std::string>{"Main"});
}

TEST_F(SceneManagerTest, KeptObjectSurvivesTwoSceneChanges) {
    runtime.scenes().loadSceneNow(0);
    GameObject& keeper = runtime.createObject("keeper");
    auto& counter = keeper.addComponent<Counter>();
    runtime.dontDestroyOnLoad(keeper);
    Ref<GameObject> ref(keeper);
    for (int index : {1, 2}) {
        runtime.scenes().loadScene(index);
        // Each load needs its own frame, as the switch happens at the end of one.
        runtime.frame(kStep);
    }
    ASSERT_TRUE(ref);
    EXPECT_EQ(runtime.find("keeper"), &keeper);
    // One update for each of the two frames; loadSceneNow runs none.
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(Counter::destroyed, 2);  // the two scene roots, not the keeper
}

TEST_F(SceneManagerTest, UnknownOrBrokenScenesChangeNothing) {
    runtime.scenes().loadSceneNow(1);
    LogCapture log;
    runtime.scenes().loadScene("Nowhere");
    EXPECT_EQ(runtime.scenes().loadSceneAsync(99), nullptr);
    // Unlike index 99, this scene exists, so an operation is returned, and the failure shows only
    // once its builder has run.
    auto op = runtime.scenes().loadSceneAsync("Broken");
    runtime.advance(3, kStep);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(runtime.scenes().activeScene().name(), "Main");
    EXPECT_NE(runtime.find("Main root"), nullptr);
    EXPECT_EQ(runtime.find("half built"), nullptr);
    // One error each for the unknown name, the unknown index and the failed build.
    EXPECT_EQ(log.errorCount(), 3);
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadRestartsWithEachScene) {
    runtime.scenes().loadSceneNow(0);
    runtime.advanceSeconds(2.0f);
    runtime.scenes().loadScene(1);
    runtime.frame(kStep);
    // The switch comes at the end of the frame, so neither the two seconds before it nor this
    // frame's step is counted.
    EXPECT_NEAR(runtime.time().timeSinceLevelLoad(), 0.0f, 1e-4f);
}

}  // namespace
