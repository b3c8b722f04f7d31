/*
 * Feeds argument lists to the command-line parser and checks the three outcomes it can have:
 * filled options, a usage error with an exact message, or help text. A result without options is
 * not always a failure, because help also leaves them empty but exits with zero. Values are
 * checked one by one and in combination, since some options need or exclude others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/DataPaths.h"
#include "support/TempDir.h"

using namespace engine::app;

namespace {

// Taking the list by value lets tests write it in braces. It holds the arguments only, without a
// program name.
CommandLine parse(std::vector<std::string> args) { return parseCommandLine(args); }

}  // namespace

TEST(CommandLine, GoodValuesReachTheOptions) {
    // With no arguments the parse succeeds. Frames and seed are unset rather than 0, which matters
    // because 0 is a valid value for both; the scene and paths are empty.
    auto none = parse({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->headless);
    EXPECT_FALSE(none.options->frames);
    EXPECT_FALSE(none.options->seed);
    EXPECT_TRUE(none.options->scene.empty());
    EXPECT_TRUE(none.options->dataDirectory.empty());
    EXPECT_TRUE(none.options->gameData.empty());

    // The seed is the largest value that 32 unsigned bits can hold; one more is among the errors
    // below.
    auto all = parse({"--headless", "--frames", "60", "--scene", "Gameplay", "--data-dir", "/tmp/saves", "--seed",
                      "4294967295", "--data", "/opt/game/data"});
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_TRUE(all.options->headless);
    EXPECT_EQ(all.options->frames, 60);
    EXPECT_EQ(all.options->scene, "Gameplay");
    EXPECT_EQ(all.options->dataDirectory, "/tmp/saves");
    EXPECT_EQ(all.options->seed, 4294967295u);
    EXPECT_EQ(all.options->gameData, "/opt/game/data");

    auto recording = parse({"--headless", "--frames", "600", "--record-audio", "run.wav"});
    ASSERT_TRUE(recording.options) << recording.error;
    EXPECT_EQ(recording.options->recordAudio, "run.wav");

    // No scene is given here; the level alone selects it.
    auto level = parse({"--level", "2", "--window", "2400x1080"});
    ASSERT_TRUE(level.options) << level.error;
    EXPECT_EQ(level.options->level, 2);
    EXPECT_EQ(level.options->scene, "Gameplay") << "a level is played in the gameplay scene";
    EXPECT_EQ(level.options->windowWidth, 2400);
    EXPECT_EQ(level.options->windowHeight, 1080);
    // Naming the same scene explicitly does not conflict with a level, and level 0 is valid.
    EXPECT_TRUE(parse({"--scene", "Gameplay", "--level", "0"}).options);

    // In the equals form everything after the sign is the value, so a name with a space stays
    // whole. A frame count of 0 must arrive as set, not as missing.
    auto equals = parse({"--frames=0", "--seed=0", "--scene=Main Menu"});
    ASSERT_TRUE(equals.options) << equals.error;
    EXPECT_EQ(equals.options->frames, 0);
    EXPECT_EQ(equals.options->seed, 0u);
    EXPECT_EQ(equals.options->scene, "Main Menu");
}

TEST(CommandLine, BadValuesAreUsageErrorsNamingTheOptionAndValue) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The messages tell an empty value, shown as '', from a missing one, shown as nothing. An
    // option name is not taken as a value, so "--frames --headless" reports nothing, while "-1" is
    // read as a value and fails the range. Numbers must be used up completely, so 12x and 1.5 are
    // refused. The combined cases hold values that are valid alone: a screenshot needs a frame
    // count and a window, whereas an audio recording needs a frame count and a headless run.
    const Case cases[] = {
        {{"--frames", "-1"}, "--frames: expected a whole number of frames, 0 or more, got '-1'"},
        {{"--frames", "ten"}, "--frames: expected a whole number of frames, 0 or more, got 'ten'"},
        {{"--frames", "1.5"}, "--frames: expected a whole number of frames, 0 or more, got '1.5'"},
        {{"--frames", "12x"}, "--frames: expected a whole number of frames, 0 or more, got '12x'"},
        {{"--frames", "99999999999"}, "--frames: expected a whole number of frames, 0 or more, got '99999999999'"},
        {{"--frames", ""}, "--frames: expected a whole number of frames, 0 or more, got ''"},
        {{"--seed", "-3"}, "--seed: expected a whole number from 0 to 4294967295, got '-3'"},
        {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
        {{"--seed", "abc"}, "--seed: expected a whole number from 0 to 4294967295, got 'abc'"},
        {{"--scene", ""}, "--scene: expected a scene name, got ''"},
        {{"--data-dir", ""}, "--data-dir: expected a directory, got ''"},
        {{"--data", ""}, "--data: expected a folder, got ''"},
        {{"--frames", "5", "--screenshot", ""}, "--screenshot: expected a file path, got ''"},
        {{"--screenshot", "a.png"}, "--screenshot: needs --frames N to know which frame to capture"},
        {{"--headless", "--frames", "5", "--screenshot", "a.png"}, "--screenshot: there is nothing to capture with --headless"},
        {{"--headless", "--frames", "5", "--record-audio", ""}, "--record-audio: expected a file path, got ''"},
        {{"--frames", "5", "--record-audio", "a.wav"}, "--record-audio: only a --headless run mixes the sound itself"},
        {{"--headless", "--record-audio", "a.wav"}, "--record-audio: needs --frames N to know when the recording ends"},
        {{"--level", "-1"}, "--level: expected a level number, 0 or more, got '-1'"},
        {{"--level", "two"}, "--level: expected a level number, 0 or more, got 'two'"},
        {{"--scene", "Main", "--level", "1"}, "--level: levels are played in the Gameplay scene, not in 'Main'"},
        {{"--window", "1280"}, "--window: expected WIDTHxHEIGHT from 320x240 to 7680x4320, got '1280'"},
        {{"--window", "100x100"}, "--window: expected WIDTHxHEIGHT from 320x240 to 7680x4320, got '100x100'"},
        {{"--window", "1280x720x3"}, "--window: expected WIDTHxHEIGHT from 320x240 to 7680x4320, got '1280x720x3'"},
        {{"--headless", "--window", "1280x720"}, "--window: there is no window with --headless"},
        {{"--frames"}, "--frames: expected a whole number of frames, 0 or more, got nothing"},
        {{"--frames", "--headless"}, "--frames: expected a whole number of frames, 0 or more, got nothing"},
        {{"--headless", "--seed"}, "--seed: expected a whole number from 0 to 4294967295, got nothing"},
        {{"--data-dir", "--data", "x"}, "--data-dir: expected a directory, got nothing"},
        {{"--frames", "5", "--screenshot"}, "--screenshot: expected a file path, got nothing"},
        {{"--scene="}, "--scene: expected a scene name, got ''"},
        {{"--frames", "1", "--frames", "2"},
         "--frames: given more than once (expected one value: a whole number of frames, 0 or more)"},
        {{"--fast"}, "The following argument was not expected: --fast"},
        {{"Main"}, "The following argument was not expected: Main"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        // An error leaves no partly filled options behind, even when other arguments in the list
        // were good.
        EXPECT_FALSE(result.options) << c.error;
        EXPECT_EQ(result.exitCode, exitUsage) << c.error;
        // Compared as a whole, so a change in the parser's wording has to be made in this table
        // too.
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.output.empty()) << c.error;
    }
}

TEST(CommandLine, HelpListsEveryOptionAndExitsZero) {
    for (const char* flag : {"--help", "-h"}) {
        const auto result = parse({flag});
        // Help gives no options although it succeeds, so a caller has to look at the exit code to
        // tell it from a usage error.
        EXPECT_FALSE(result.options);
        EXPECT_EQ(result.exitCode, exitSuccess);
        EXPECT_TRUE(result.error.empty());
        for (const char* option : {"--headless", "--frames N", "--scene NAME", "--level N", "--window WIDTHxHEIGHT",
                                   "--data-dir DIR", "--seed N", "--data PATH"})
            EXPECT_NE(result.output.find(option), std::string::npos) << option;
        // The scenes --scene takes are those of the game's build list.
        std::string scenes;
        // Joins the names with commas just as the help text does, so the full list must appear
        // there in build order.
        for (const auto& name : buildSceneNames(testing_support::dataDir())) scenes += (scenes.empty() ? "" : ", ") + name;
        // Also guards the search below: an empty list would give an empty string, which is found
        // in any text.
        EXPECT_TRUE(scenes.starts_with("Splash, Main, Gameplay")) << scenes;
        EXPECT_NE(result.output.find(scenes), std::string::npos) << result.output;
    }
}
