/*
 * Runs the data folder checker on the shipped files and on a folder of broken ones built in a
 * temporary directory. Both tests call checkDataFolder once and compare its whole result: the
 * errors, the files no kind claims and the count of other files. Comparing complete lists makes an
 * extra message fail as surely as a lost one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/scene_io/DataCheck.h"
#include "platform/scene_io/DataKinds.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // check reads it.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DataFiles, EveryFileOfTheShippedDataIsReadAndClean) {
    const auto data = testing_support::dataDir();
    // Counts the .json files outside scenes/ and prefabs/ independently of the checker, so a file
    // it passes over shows up as a difference.
    int others = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
        const std::string path = e.path().lexically_relative(data).generic_string();
        if (e.path().extension() == ".json" && !path.starts_with("scenes/") && !path.starts_with("prefabs/")) ++others;
    }
    const auto result = checkDataFolder(data);
    EXPECT_EQ(result.errors, std::vector<std::string>{});
    EXPECT_EQ(result.unclaimed, std::vector<std::string>{});
    EXPECT_EQ(result.otherFiles, others);
    std::set<std::string> kinds;
    for (const DataKind& kind : DataKinds::all()) kinds.insert(kind.name);
    for (const char* kind : {"mesh", "animation", "input map"}) EXPECT_TRUE(kinds.count(kind)) << kind;
}

// Each of these once ended the game or the checker with an uncaught exception or a stack
// overflow, or passed the check and failed only when the game started.
TEST(DataFiles, BadFilesOfEveryKindAreErrorsNamedFromTheRealFolder) {
    testing_support::TempDir dir;
    const auto data = dir / "mygame";
    writeFile(data / "scenes/build.json", R"({"scenes": []})");
    writeFile(data / "meshes/overflow.json", R"({"parts": [{"shape": "sphere", "radius": 1e999}]})");
    writeFile(data / "meshes/deep.json", std::string(100000, '[') + std::string(100000, ']'));
    writeFile(data / "meshes/huge.json", R"({"parts": [{"shape": "cylinder", "segments": 10000000}]})");
    writeFile(data / "anim/clip.json", R"({"clips": [{"name": "a", "length": 1e999}]})");
    writeFile(data / "anim/state.json", R"({"controller": {"states": [{"name": "S", "speed": "fast"}]}})");
    writeFile(data / "input/bindings.json", R"({"actions": {"Fire1": {"positive": ["key:Trigger"]}}})");
    writeFile(data / "notes/todo.json", "{}");
    std::string deepest;
    // The expected pointer goes 128 levels down, one "/0" for each array, though the file opens
    // 100000 of them.
    for (int i = 0; i < 128; ++i) deepest += "/0";
    const auto result = checkDataFolder(data);
    // Eight files are written; the scene file and the unclaimed note are not counted here, which
    // leaves 6.
    EXPECT_EQ(result.otherFiles, 6);
    EXPECT_EQ(result.unclaimed, std::vector<std::string>{"notes/todo.json"});
    // The order is by path, not the order of writing. Columns count from 1 and point at the first
    // digit of the number.
    EXPECT_EQ(result.errors, (std::vector<std::string>{
        "mygame/anim/clip.json: line 1, column 36: number overflow parsing '1e999'",
        R"(mygame/anim/state.json: /controller/states/0/speed: expected a number)",
        R"(mygame/input/bindings.json: /actions/Fire1/positive/0: unknown key "Trigger")",
        "mygame/meshes/deep.json: " + deepest + ": nesting is deeper than 128 levels",
        "mygame/meshes/huge.json: /parts/0/segments: expected 3 to 256",
        "mygame/meshes/overflow.json: line 1, column 42: number overflow parsing '1e999'",
    }));
}

}  // namespace
