/*
 * Covers data files other than scenes and prefabs: how a pattern claims a path, how the folder
 * check runs the function registered for a kind, and how the reader reports bad input. The kinds
 * are registered during static initialisation, before a test runs, and the first test then checks
 * a temporary folder against them. The later tests call the matcher, the file reader and the JSON
 * parser directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene_io/DataCheck.h"
#include "platform/scene_io/DataKinds.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Two kinds of this test binary's own, registered as a module would; both claim clash/*.json.
void needsAName(const Value& data, const DataFile& file, LoadErrors& errors) {
    // Only the presence of the key is tested, not the type of its value. The error carries the
    // file's label and the place inside it.
    if (!data.find("name")) errors.add({file.label, "/name", "missing"});
}
[[maybe_unused]] const bool probeKind = DataKinds::add({"probe", "probes/*.json", &needsAName});
[[maybe_unused]] const bool clashA = DataKinds::add({"clash a", "clash/*.json", &needsAName});
// The double star also matches a file directly in the folder, so clash/a.json fits this pattern
// and the one above.
[[maybe_unused]] const bool clashB = DataKinds::add({"clash b", "clash/**.json", &needsAName});

TEST(DataKinds, TheDataCheckReadsEveryKindAndRefusesDoubleClaims) {
    testing_support::TempDir dir;
    for (const char* folder : {"game/scenes", "game/probes/deeper", "game/clash"}) std::filesystem::create_directories(dir / folder);
    std::ofstream(dir / "game/scenes/build.json") << R"({"scenes": []})";
    std::ofstream(dir / "game/probes/good.json") << R"({"name": "x"})";
    std::ofstream(dir / "game/probes/bad.json") << R"({"nom": "x"})";
    std::ofstream(dir / "game/clash/a.json") << R"({"name": "x"})";
    std::ofstream(dir / "game/probes/deeper/c.json") << "{}";
    const auto result = checkDataFolder(dir / "game");
    EXPECT_EQ(result.otherFiles, 3);
    EXPECT_EQ(result.unclaimed, std::vector<std::string>{"probes/deeper/c.json"}) << "* stays within one folder";
    EXPECT_EQ(result.errors, (std::vector<std::string>{
        "game/clash/a.json: claimed by two kinds of data file, clash a and clash b",
        "game/probes/bad.json: /name: missing",
    }));
}

TEST(DataKinds, PatternsMatchPathsInsideTheDataFolder) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    // A single star stays within one path segment and may match nothing, as in anim/.json. A
    // double star crosses folders, including none at all. The whole path has to match, so a
    // trailing x is enough to fail.
    const Case cases[] = {
        {"input/bindings.json", "input/bindings.json", true},
        {"input/bindings.json", "input/bindings.jsonx", false},
        {"anim/*.json", "anim/thrower.json", true},
        {"anim/*.json", "anim/hud/thrower.json", false},
        {"anim/*.json", "anim/.json", true},
        {"anim/*.json", "animx/thrower.json", false},
        {"meshes/**.json", "meshes/props/bottle.json", true},
        {"meshes/**.json", "meshes/bottle.json", true},
        {"meshes/**.json", "meshes/bottle.png", false},
        {"*.json", "weapons.json", true},
        {"*.json", "sounds/shot.json", false},
        {"sounds/*/*.json", "sounds/guns/shot.json", true},
    };
    for (const Case& c : cases) EXPECT_EQ(DataKinds::matches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(DataKinds, TheReaderNamesTheRealFolderAndStaysInsideIt) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "levels/meshes");
    // The number is too large for a double. Columns count from 1, and its first digit is the
    // twelfth character of the line.
    std::ofstream(dir / "levels/meshes/a.json") << R"({"parts": [1e999]})";
    // This file exists next to the data folder, so the refusal below must come from the path and
    // not from a missing file.
    std::ofstream(dir / "secret.json") << "{}";
    const DataFolder folder(dir / "levels");
    LoadErrors errors;
    EXPECT_FALSE(readDataFile(folder, "meshes/a.json", errors));
    EXPECT_FALSE(readDataFile(folder, "../secret.json", errors));
    EXPECT_FALSE(readDataFile(folder, "meshes/b.json", errors));
    // Labels begin with the folder's own name, levels, rather than with the temporary path that
    // leads to it.
    EXPECT_EQ(errors.texts(), (std::vector<std::string>{
        "levels/meshes/a.json: line 1, column 12: number overflow parsing '1e999'",
        "levels/../secret.json: the path leaves the data folder",
        "levels/meshes/b.json: no such file",
    }));
}

// A small file of tiny arrays would cost many times its size in memory.
TEST(DataKinds, TheReaderCapsTheNumberOfValues) {
    // The array counts as a value as well. With a million zeros there are 1,000,001 values, and
    // the element at index 999999 is the one that goes over the limit.
    std::string text = "[";
    for (std::size_t i = 0; i < JsonLimits::kMaxValues; ++i) text += i ? ",0" : "0";
    LoadErrors errors;
    EXPECT_FALSE(parseJson(text + "]", "many.json", errors));
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"many.json: /999999: the file holds more than 1000000 values"});
    LoadErrors fine;
    // Drops the last comma and zero. That leaves 999,999 elements plus the array, exactly the
    // limit, which must still be accepted. The closing bracket was only added to a temporary, so
    // it is not in the text here.
    text.resize(text.size() - 2);
    EXPECT_TRUE(parseJson(text + "]", "many.json", fine)) << fine.texts().front();
}

}  // namespace
