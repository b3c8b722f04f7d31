/*
 * Follows animation data from its text form to a moving figure. Broken files and bad paths must be
 * refused with a message that names the file and the place in it. The thrower tests then load a
 * real controller from the data folder, play it on a small chain of objects, and watch states,
 * hand position and clip events as time advances. They need that folder to be found through
 * STEADY_DATA or as "data" in the working directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimFixture.h"
#include "platform/scene_io/SceneIo.h"
#include "support/TempDir.h"

using namespace engine;
using anim_test::AnimTest;
using anim_test::EventLog;

namespace {

// The fallback is a relative path, so it depends on the directory the tests are started from.
std::filesystem::path dataDir() {
    const char* dir = std::getenv("STEADY_DATA");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("data");
}

}  // namespace

TEST(AnimationData, BrokenFilesNameTheFileAndThePlace) {
    // The second member is only a part of the expected message, mostly the path to the bad value
    // with list positions counted from zero.
    struct Case {
        std::string json;
        const char* where;
    };
    // Some cases are wrong only in relation to other values: an event at 2 lies beyond a clip of
    // length 1, and a key at 0.2 after one at 0.5 is reported at the second key. The numbers fail
    // at different stages: 1e999 is too large for the parser's double, 1e300 fits a double but not
    // a float, and 5000000000 is above the 32-bit limit of 2147483647.
    const Case cases[] = {
        {R"({"clips": [{"name": "a", "length": 0}]})", "/clips/0/length"},
        {R"({"clips": [{"name": "a", "length": 1, "wrap": "bounce"}]})", "/clips/0/wrap: \"bounce\" is not one of once, loop, clamp"},
        {R"({"clips": [{"name": "a", "length": 1, "events": [{"time": 2, "function": "F"}]}]})", "/clips/0/events/0/time"},
        {R"({"clips": [{"name": "a", "length": 1, "events": [{"time": 0.5}]}]})", "/clips/0/events/0: \"function\" is missing"},
        {R"({"clips": [{"name": "a", "length": 1, "curves": [{"property": "position", "keys":
            [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]}]})", "/clips/0/curves/0/keys/1/time"},
        {R"({"clips": [{"name": "a", "length": 1, "curves": [{"property": "position", "keys":
            [{"time": 0, "value": [0, 0]}]}]}]})", "/clips/0/curves/0/keys/0/value"},
        {R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})", "/clips/1/name"},
        {R"({"controller": {"states": [{"name": "S", "clip": "missing"}]}})", "/controller/states/0/clip"},
        {R"({"controller": {"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T", "exitTime": 1}]}})",
         "/controller/transitions/0/to"},
        {R"({"controller": {"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "S"}],
            "transitions": [{"from": "Any", "to": "S", "conditions": [{"parameter": "n", "mode": "if"}]}]}})",
         "/controller/transitions/0/conditions/0/mode"},
        {R"({"controller": {"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]}})",
         "/controller/transitions/0: a transition needs conditions or an exit time"},
        {R"({"clips": [)", "line 1, column 12: syntax error"},
        {R"({"clips": [{"name": "a", "length": 1e999}]})", "number overflow"},
        {R"({"clips": [{"name": "a", "length": 1e300}]})", "/clips/0/length: the number is out of range"},
        {R"({"clips": [{"name": "a", "length": 1, "events": [{"time": 0, "function": "F", "arg": 5000000000}]}]})",
         "/clips/0/events/0/arg: the integer is out of the 32-bit range"},
        {std::string(200, '[') + std::string(200, ']'), "nesting is deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        try {
            parseAnimationFile(c.json, "test.json");
            // Returning at all is the failure here; an exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimationDataError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file name.
            EXPECT_EQ(message.rfind("test.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}

// Errors name the data folder the game was given, and paths stay inside it.
TEST(AnimationData, TheLibraryNamesTheRealFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "levels/anim");
    std::ofstream(dir / "levels/anim/hud.json") << R"({"clips": [{"name": "a", "length": -1}]})";
    // This file exists and is valid, so the refusal further down can come only from the path
    // check.
    std::ofstream(dir / "secret.json") << R"({"clips": []})";
    AnimationLibrary library(dir / "levels");
    std::string error;
    // The part before # names the file, without its ending, and the part after it names the clip.
    EXPECT_FALSE(library.clip("anim/hud#a", error));
    // The message starts at "levels", the last part of the folder given to the library, and leaves
    // out the temporary path above it.
    EXPECT_EQ(error, "levels/anim/hud.json: /clips/0/length: expected a number above 0");
    EXPECT_FALSE(library.controller("anim/missing", error));
    EXPECT_EQ(error, "levels/anim/missing.json: no such file");
    EXPECT_FALSE(library.controller("../secret", error));
    EXPECT_EQ(error, "levels/../secret.json: the path leaves the data folder");
}

// The bottle thrower of data/anim: it idles, winds up and throws when triggered, and its clips
// call the thrower's components at the pick-up and the release.
class ThrowerTest : public AnimTest {
protected:
    AnimationLibrary library{dataDir()};
    // Each object is the parent of the next, so these members must keep their order. The runtime
    // comes from the base class and exists before them.
    GameObject& thrower = runtime.createObject("thrower");
    GameObject& figure = runtime.createObject("Figure", &thrower.transform());
    GameObject& arm = runtime.createObject("Arm", &figure.transform());
    GameObject& hand = runtime.createObject("Hand", &arm.transform());
    EventLog& log = thrower.addComponent<EventLog>();

    void SetUp() override {
        thrower.transform().setPosition({-6, 2.5f, 12});
        arm.transform().setLocalPosition({0.3f, 1.5f, 0});
        hand.transform().setLocalPosition({0, -0.6f, 0});
    }
    // The hand as seen from the shoulder. Subtracting the two world positions removes both the
    // placement of the thrower and any movement of the figure. Before any clip plays it is (0,
    // -0.6, 0).
    Vec3 handOffset() const { return hand.transform().position() - arm.transform().position(); }
};

TEST_F(ThrowerTest, WindsUpThrowsForwardAndCallsItsEventsInOrder) {
    std::string error;
    auto controller = library.controller("anim/bottle_thrower", error);
    ASSERT_TRUE(controller) << error;
    // The object is off while the animator gets its controller, so the animator does not start
    // without one.
    thrower.setActive(false);
    Animator& animator = thrower.addComponent<Animator>();
    animator.controller = controller;
    thrower.setActive(true);

    run(0.6f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"InIdle"}));
    // Emptied so that the lists below hold only the events that follow the trigger.
    log.calls.clear();
    animator.setTrigger("throw");
    // A single step must be enough for the trigger to change the state.
    run(0.02f);
    ASSERT_EQ(animator.getCurrentStateInfo().name, "Throw");

    run(0.8f);  // the top of the wind-up: the hand is up and behind the shoulder
    EXPECT_GT(handOffset().y, 0.4f);
    EXPECT_LT(handOffset().z, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"PickUpBottle"}));
    run(0.2f);  // the release: the hand is out in front
    EXPECT_GT(handOffset().z, 0.4f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"PickUpBottle", "ThrowBottle"}));
    // The lunge moves the figure; the thrower stays where the level placed it.
    EXPECT_NE(figure.transform().localPosition(), Vec3(0));
    EXPECT_EQ(thrower.transform().position(), Vec3(-6, 2.5f, 12));

    // This ends 1.62 s after the trigger. No other trigger was set, so the return to Idle comes
    // from the controller itself.
    run(0.6f);
    EXPECT_EQ(animator.getCurrentStateInfo().name, "Idle");
    animator.setTrigger("rude");
    // Two steps are allowed for this change. It also shows that the animator still takes triggers
    // after a full throw.
    run(0.04f);
    EXPECT_EQ(animator.getCurrentStateInfo().name, "Rude");
}

TEST_F(ThrowerTest, SceneDataNamesClipsAndControllersByPath) {
    // Has to come before the scene is loaded, since the scene gives its clips and controllers only
    // as paths.
    installAnimationAssets(runtime, dataDir());
    ASSERT_TRUE(loadSceneText(runtime, R"({ "name": "t", "objects": [
        { "name": "man", "components": {
            "Animator": { "controller": "anim/bottle_thrower" },
            "Animation": { "clip": "anim/bottle_thrower#victory", "playAutomatically": false } } } ] })"));
    GameObject* man = runtime.find("man");
    ASSERT_TRUE(man);
    // No frame has run since loading, so the animator must already be in its first state.
    EXPECT_EQ(man->getComponent<Animator>()->getCurrentStateInfo().name, "Idle");
    EXPECT_EQ(man->getComponent<Animation>()->clip->name, "victory");

    LogCapture capture;
    // The file is the one that loaded above and only the clip name is unknown. That alone must
    // make the whole load fail, with the name in the log.
    EXPECT_FALSE(loadSceneText(runtime, R"({ "name": "t", "objects": [
        { "name": "man", "components": { "Animation": { "clip": "anim/bottle_thrower#juggle" } } } ] })"));
    EXPECT_TRUE(capture.contains("juggle"));
}
