/*
 * Checks how the app picks its folders: the default place for saved data, the making of that
 * folder, and the search for the game's own data. The default is worked out from strings passed
 * in, so that test leaves the environment alone. The other two build real trees in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/DataPaths.h"
#include "support/TempDir.h"

using namespace engine::app;
namespace fs = std::filesystem;

namespace {

// One scenes/build.json is all a folder gets, and it is enough for findGameData to accept it. The
// stream is a temporary, so the file is closed before any lookup.
void makeGameData(const fs::path& folder) {
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "build.json") << R"({ "scenes": ["Splash"] })";
}

}  // namespace

TEST(DataPaths, DefaultDataDirectoryFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    // The XDG value counts only when absolute; null, empty and relative ones fall back to the home
    // folder. With no home either, there is no answer.
    const Case cases[] = {
        {"/x/data", "/home/p", fs::path("/x/data/steady-aim")},
        {nullptr, "/home/p", fs::path("/home/p/.local/share/steady-aim")},
        {"", "/home/p", fs::path("/home/p/.local/share/steady-aim")},
        {"relative/data", "/home/p", fs::path("/home/p/.local/share/steady-aim")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultDataDirectory(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "null") << " "
                                                                   << (c.home ? c.home : "null");
}

TEST(DataPaths, DataDirectoryIsCreatedOrItsProblemNamed) {
    testing_support::TempDir tmp;
    EXPECT_EQ(prepareDataDirectory(tmp / "a" / "b" / "steady-aim"), "");
    EXPECT_TRUE(fs::is_directory(tmp / "a" / "b" / "steady-aim"));
    EXPECT_TRUE(fs::is_empty(tmp / "a" / "b" / "steady-aim")) << "the write probe is removed";
    EXPECT_EQ(prepareDataDirectory(tmp / "a"), "") << "an existing directory is fine";

    std::ofstream(tmp / "file") << "x";
    // A plain file blocks the path first as a parent, then as the target itself.
    EXPECT_EQ(prepareDataDirectory(tmp / "file" / "saves"), "Not a directory");
    EXPECT_EQ(prepareDataDirectory(tmp / "file"), "Not a directory");
}

TEST(DataPaths, GameDataIsTheSourceTreesElseFoundBesideTheExecutable) {
    testing_support::TempDir tmp;
    makeGameData(tmp / "source" / "data");
    makeGameData(tmp / "install" / "data");
    makeGameData(tmp / "prefix" / "share" / "steady-aim" / "data");
    fs::create_directories(tmp / "install" / "build" / "src");
    fs::create_directories(tmp / "prefix" / "bin");
    fs::create_directories(tmp / "nowhere");

    EXPECT_EQ(findGameData(tmp / "source" / "data", tmp / "install" / "build" / "src"), tmp / "source" / "data");
    // The source tree is absent here, so the search climbs two levels from install/build/src to
    // reach install/data.
    EXPECT_EQ(findGameData(tmp / "gone" / "data", tmp / "install" / "build" / "src"), tmp / "install" / "data");
    EXPECT_EQ(findGameData("", tmp / "install"), tmp / "install" / "data");
    EXPECT_EQ(findGameData("", tmp / "prefix" / "bin"), tmp / "prefix" / "share" / "steady-aim" / "data");
    EXPECT_EQ(findGameData("", tmp / "nowhere"), fs::path());
    EXPECT_EQ(findGameData("", ""), fs::path());
}
