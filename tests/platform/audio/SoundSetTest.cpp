/*
 * Checks the path from a JSON sound recipe to a playable clip. A file is read into a SoundRecipe,
 * synthesise turns that into 16-bit samples, and the tests measure those samples without playing
 * them. The SoundSet tests read the game's real recipes, so editing one of those files can fail
 * them with no change in code. The later tests supply their own JSON to check the exact error
 * messages and the loading of clips named in scene data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/SceneIo.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::filesystem::path soundsDir() { return testing_support::dataDir() / "sounds"; }

// A recipe that cannot be read is recorded as a failure, and a default one is returned so the
// caller can go on. ASSERT_TRUE is not possible here, since it needs a function that returns void.
SoundRecipe recipeFile(const std::string& name) {
    std::string error;
    auto recipe = readSoundRecipeFile(soundsDir() / (name + ".json"), name, error);
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(SoundRecipe{});
}

// Samples are widened to int first, so -32768 becomes 32768 and the result is just over 1. An
// empty clip gives 0.
float peakOf(const AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

// The sum is kept in double because one full-scale square is already about a billion. Counting an
// empty clip as one sample gives 0 instead of a division by zero.
float rmsOf(const AudioClip& clip) {
    double sum = 0;
    for (auto s : clip.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(clip.samples.size(), 1))) / 32767.0);
}

}  // namespace

// Every sound the game plays, so a recipe that goes missing is noticed here and not in play.
TEST(SoundSet, EveryRecipeMakesAnAudibleUnclippedClipOfItsLength) {
    const std::set<std::string> needed = {
        "rifle_shot", "pistol_shot", "mg_burst", "shotgun_blast", "rocket_launch", "bolt_cycle", "pump",
        "magazine_reload", "empty_click", "casing_stone", "glass_break", "wood_hit", "metal_hit", "lamp_pop",
        "explosion", "footstep_stone", "footstep_dirt", "ui_click", "voice_alert", "voice_taunt", "voice_stay",
        "voice_follow", "voice_move", "voice_joke"};
    // Every JSON file in the folder is measured, needed or not. The names are gathered so that the
    // last loop can report needed ones with no file; an extra recipe is no failure.
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(soundsDir())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        found.insert(name);
        const SoundRecipe recipe = recipeFile(name);
        const AudioClip clip = synthesise(recipe, name);
        // Clips hold whole samples, so the length may be off by up to one sample period.
        EXPECT_NEAR(clip.length(), recipe.length, 1.0f / static_cast<float>(recipe.sampleRate)) << name;
        EXPECT_LE(peakOf(clip), 0.99f) << name << " clips";
        // The recipe states the loudest level its clip should reach, so a clip much quieter than
        // that fails as well as a louder one.
        EXPECT_NEAR(peakOf(clip), recipe.peak, 0.01f) << name;
        EXPECT_GT(rmsOf(clip), 0.02f) << name << " is next to silent";
        // A clip that stops away from zero jumps to silence, and that jump is heard as a click.
        EXPECT_EQ(clip.samples.back(), 0) << name << " ends with a click";
    }
    for (const auto& name : needed) EXPECT_TRUE(found.count(name)) << "no recipe for " << name;
}

TEST(SoundSet, VoiceLinesDifferFromOneAnother) {
    // Each line's loudness contour in 20 ms steps; two lines that follow each other closely
    // would be heard as the same bark.
    const std::vector<std::string> lines = {"voice_alert", "voice_taunt", "voice_stay", "voice_follow", "voice_move", "voice_joke"};
    std::vector<std::vector<float>> contours;
    for (const auto& name : lines) {
        const AudioClip clip = synthesise(recipeFile(name), name);
        std::vector<float> contour;
        // At 48,000 Hz, for example, a step is 960 samples. A remainder shorter than a step at the
        // end of the clip is left out.
        const size_t step = static_cast<size_t>(clip.sampleRate / 50);
        for (size_t at = 0; at + step <= clip.samples.size(); at += step) {
            double sum = 0;
            for (size_t i = at; i < at + step; ++i) sum += std::abs(static_cast<double>(clip.samples[i]));
            contour.push_back(static_cast<float>(sum / static_cast<double>(step) / 32767.0));
        }
        contours.push_back(contour);
    }
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b) {
            // The shorter contour is padded with silence, so a difference in length counts as a
            // difference in sound. Dividing by the longer length gives the mean gap per step,
            // which must exceed 2% of full scale for each pair.
            const size_t n = std::max(contours[a].size(), contours[b].size());
            double diff = 0;
            for (size_t i = 0; i < n; ++i) {
                const float x = i < contours[a].size() ? contours[a][i] : 0, y = i < contours[b].size() ? contours[b][i] : 0;
                diff += std::abs(x - y);
            }
            EXPECT_GT(diff / static_cast<double>(n), 0.02) << lines[a] << " and " << lines[b] << " sound alike";
        }
}

TEST(SoundSet, TheSameRecipeAlwaysGivesTheSameSamples) {
    const SoundRecipe recipe = recipeFile("glass_break");
    // The differing names show that a clip's name has no influence on its samples.
    EXPECT_EQ(synthesise(recipe, "a").samples, synthesise(recipe, "b").samples);
    SoundRecipe reseeded = recipe;
    // Changing only the seed must change the samples, which shows that the randomness comes from
    // the recipe.
    reseeded.seed += 1;
    EXPECT_NE(synthesise(reseeded, "c").samples, synthesise(recipe, "a").samples);
}

TEST(SoundRecipe, BadRecipesAreRefusedNamingTheValue) {
    struct Case { const char* json; const char* error; };
    // Each message starts with the path to the bad value, counting array items from 0, so
    // /layers/0/frequency/1 is the second frequency of the first layer. Some limits depend on the
    // recipe itself: a vowel may not come before the previous one or after the end of the sound,
    // so 0.1 following 0.2 in a 0.5 s sound is outside 0.2 to 0.5.
    for (auto c : {
             Case{R"({"layers": [{"wave": "noise"}]})", "/: missing required field \"length\""},
             Case{R"({"length": 0.5, "layers": []})", "/layers: a sound needs 1 to 32 layers"},
             Case{R"({"length": 60, "layers": [{"wave": "noise"}]})", "/length: 60 is outside 0.01 to 10"},
             Case{R"({"length": 0.5, "layers": [{"wave": "hum"}]})", "/layers/0/wave: unknown enumeration name \"hum\""},
             Case{R"({"length": 0.5, "layers": [{"wave": "sine"}]})", "/layers/0/frequency: needs 1 to 2 values, has 0"},
             Case{R"({"length": 0.5, "layers": [{"wave": "sine", "frequency": [100, 90000]}]})",
                  "/layers/0/frequency/1: 90000 is outside 1 to 22050"},
             Case{R"({"length": 0.5, "layers": [{"wave": "noise", "filter": "lowpass"}]})",
                  "/layers/0/cutoff: needs 1 to 2 values, has 0"},
             Case{R"({"length": 0.5, "layers": [{"wave": "noise", "repeat": 1000}]})",
                  "/layers/0/repeat: 1000 is outside 1 to 64"},
             Case{R"({"length": 0.5, "layers": [{"wave": "voice"}]})", "/layers/0/vowels: a voice layer needs 1 to 64 vowels"},
             Case{R"({"length": 0.5, "layers": [{"wave": "voice", "vowels": [{"at": 0.2, "formants": [700, 1200, 2500]},
                                                                            {"at": 0.1, "formants": [700, 1200, 2500]}]}]})",
                  "/layers/0/vowels/1/at: 0.1 is outside 0.2 to 0.5"},
             Case{R"({"length": 0.5, "peak": 1.5, "layers": [{"wave": "noise"}]})", "/peak: 1.5 is outside 0.01 to 0.99"},
             Case{R"({"length": 0.5, "layers": [{"wave": "noise", "loud": true}]})", "/layers/0/loud: unknown field \"loud\""},
         }) {
        LoadErrors errors;
        const auto value = parseJson(c.json, "recipe", errors);
        // The text must parse as JSON, so that the refusal below comes from the recipe reader and
        // not from a syntax error.
        ASSERT_TRUE(value) << c.json;
        std::string error;
        EXPECT_FALSE(readSoundRecipe(*value, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(SoundAssets, SceneDataNamesAClipByItsRecipePath) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "sounds");
    // The scene names this file as sounds/beep, relative to the data folder and without the
    // extension.
    std::ofstream(dir / "sounds" / "beep.json") << R"({"length": 0.25, "layers": [{"wave": "sine", "frequency": [880]}]})";
    std::ofstream(dir / "sounds" / "broken.json") << R"({"length": 0.25, "layers": [{"wave": "sine"}]})";
    Runtime runtime;
    // This must come before the scene is loaded, as it gives the runtime the folder in which clip
    // paths are looked up.
    installPrefabs(runtime, dir.path());
    ASSERT_TRUE(loadSceneText(runtime, R"({"name": "t", "objects": [
        {"name": "speaker", "components": {"AudioSource": {"clip": "sounds/beep", "playOnAwake": false}}}]})"));
    const AudioSource* s = runtime.find("speaker")->getComponent<AudioSource>();
    // Stops the test here if the clip is missing, since the next check reads through it.
    ASSERT_TRUE(s->clip);
    EXPECT_NEAR(s->clip->length(), 0.25f, 1e-3f);

    // Capturing starts after the good scene has loaded, so the messages below can only come from
    // the bad one.
    LogCapture log;
    EXPECT_FALSE(loadSceneText(runtime, R"({"name": "t", "objects": [
        {"name": "a", "components": {"AudioSource": {"clip": "sounds/broken"}}},
        {"name": "b", "components": {"AudioSource": {"clip": "../sounds/beep"}}},
        {"name": "c", "components": {"AudioSource": {"clip": "sounds/none"}}}]})"));
    // All three messages are expected from a single load, so one bad clip must not stop the others
    // from being reported.
    EXPECT_TRUE(log.contains("sounds/broken.json: /layers/0/frequency: needs 1 to 2 values, has 0"));
    EXPECT_TRUE(log.contains("sound \"../sounds/beep\" is not a path inside the data folder"));
    EXPECT_TRUE(log.contains("sounds/none.json"));
}
