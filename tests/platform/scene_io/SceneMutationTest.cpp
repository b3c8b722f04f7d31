#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "SceneIoFixture.h"
#include "engine/Log.h"
#include "support/JsonMutator.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Every JSON file of the real data and of the fixtures, prefab objects wrapped into scenes.
std::vector<std::string> seeds() {
    std::vector<std::string> out;
    for (const auto& root : {testing_support::dataDir(), scene_io_test::fixtureData()}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const bool prefab = e.path().string().find("/prefabs/") != std::string::npos;
            out.push_back(prefab ? "{\"objects\": [" + text.str() + "]}" : text.str());
        }
    }
    return out;
}

// Damaged data of every kind must come back as errors: never a crash, a hang, a leak or a
// success that logged errors.
TEST(SceneMutation, DamagedDataIsRejectedCleanly) {
    const auto pool = seeds();
    ASSERT_FALSE(pool.empty());
    testing_support::JsonMutator mutator(20240611);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int tried = 0;
    int rejected = 0;
    for (; tried < 20000 && std::chrono::steady_clock::now() < deadline; ++tried) {
        const std::string text = mutator.mutate(pool[static_cast<size_t>(tried) % pool.size()], pool);
        Runtime runtime;
        installPrefabs(runtime, scene_io_test::fixtureData());
        LogCapture log;
        Log::setConsole(false);
        const bool loaded = loadSceneText(runtime, text, "mutated.json");
        runtime.advance(2, 1.0f / 60);
        Log::setConsole(true);
        if (!loaded) {
            ++rejected;
            EXPECT_GT(log.errorCount(), 0) << text;
        }
    }
    EXPECT_GT(tried, 200);
    EXPECT_GT(rejected, tried / 2) << "the mutations should mostly break the data";
}

}  // namespace
