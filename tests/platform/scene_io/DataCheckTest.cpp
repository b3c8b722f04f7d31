/*
 * Runs the data check over the fixture folder, whose faults are deliberate, and compares the
 * counts and the complete error list.
 */
#include <gtest/gtest.h>

#include "SceneIoFixture.h"
#include "platform/scene_io/DataCheck.h"

using namespace engine;

namespace {

TEST(DataCheck, EveryFileOfTheFolderIsLoadedAndEveryErrorListed) {
    const auto result = checkDataFolder(scene_io_test::fixtureData());
    EXPECT_EQ(result.scenes, 2);
    EXPECT_EQ(result.prefabs, 5);
    // The comparison is exact, order included. The two looping prefabs are each checked as a
    // starting point, so one cycle gives two errors, each placed in the file whose reference
    // closes the loop.
    EXPECT_EQ(result.errors, (std::vector<std::string>{
        R"(data/scenes/Broken.json: /objects/0/components/Phantom: unknown component type "Phantom")",
        R"(data/scenes/Broken.json: /objects/2/prefab: bad prefab path "../outside": ".." is not allowed)",
        R"(data/scenes/Broken.json: /objects/1/components/Loading/loadingBar: no object with id "nowhere")",
        "data/prefabs/loop/b.json: /children/0/prefab: prefab cycle: loop/a -> loop/b -> loop/a",
        "data/prefabs/loop/a.json: /children/0/prefab: prefab cycle: loop/b -> loop/a -> loop/b",
        "data/prefabs/selfspawn.json: /components/Spawner/spawn: prefab cycle: selfspawn -> selfspawn",
    })) << "props/spawner leaves its required target to the instances";
}

}  // namespace
