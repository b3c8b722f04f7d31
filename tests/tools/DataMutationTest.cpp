#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/scene_io/DataKinds.h"
#include "support/JsonMutator.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The shipped files a kind claims, as text.
std::vector<std::string> filesOf(const DataKind& kind) {
    const auto data = testing_support::dataDir();
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
        if (!e.is_regular_file() || !DataKinds::matches(kind.pattern, e.path().lexically_relative(data).generic_string()))
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        out.push_back(text.str());
    }
    return out;
}

// Damaged files of every registered kind come back as a clean pass or as errors in the
// "file: /pointer: problem" form: never a crash, an exception, a hang or a leak.
TEST(DataMutation, DamagedFilesOfEveryKindAreRejectedCleanly) {
    const DataFolder folder(testing_support::dataDir());
    for (const DataKind& kind : DataKinds::all()) {
        const auto pool = filesOf(kind);
        if (pool.empty()) continue;  // a kind whose files are not shipped yet
        testing_support::JsonMutator mutator(20240611);
        int tried = 0;
        int rejected = 0;
        // A second a kind is plenty when the machine is idle and still enough under the sanitizers
        // on a busy one.
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (; tried < 3000 && (tried < 20 || std::chrono::steady_clock::now() < stop); ++tried) {
            const std::string text = mutator.mutate(pool[static_cast<size_t>(tried) % pool.size()], pool);
            LoadErrors errors;
            const auto value = parseJson(text, "mutated.json", errors);
            if (value) {
                EXPECT_NO_THROW(kind.check(*value, DataFile{folder, "mutated.json", "mutated.json"}, errors)) << text;
            }
            if (errors.empty()) continue;
            ++rejected;
            for (const LoadError& e : errors.all()) {
                EXPECT_EQ(e.file, "mutated.json") << kind.name;
                EXPECT_FALSE(e.message.empty()) << kind.name << ": " << e.text();
                EXPECT_TRUE(e.pointer.empty() || e.pointer.front() == '/') << kind.name << ": " << e.text();
            }
        }
        EXPECT_GT(rejected, tried / 3) << kind.name << ": the mutations should mostly break the data";
    }
}

}  // namespace
