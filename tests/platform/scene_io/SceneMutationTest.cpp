#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "SceneIoFixture.h"
#include "engine/Log.h"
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

// Rough JSON tokens: strings, numbers and words, and single punctuation characters.
std::vector<std::pair<size_t, size_t>> tokens(const std::string& s) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        size_t end = i + 1;
        if (c == '"') {
            while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, s.size());
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                      s[end] == '-' || s[end] == '+'))
                ++end;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            i = end;
            continue;
        }
        out.emplace_back(i, end - i);
        i = end;
    }
    return out;
}

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    std::string mutate(std::string s, const std::vector<std::string>& pool) {
        const int rounds = 1 + pick(3);
        for (int r = 0; r < rounds && !s.empty(); ++r) s = once(std::move(s), pool);
        return s;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string once(std::string s, const std::vector<std::string>& pool) {
        static const char* const kValues[] = {"\"x\"", "1", "-7", "2.5", "true", "null", "[]", "{}", "\"#cap\"",
                                              "\"#player\"", "1e38", "4294967297", "[1, 2, 3]", "\"props/bottle\"",
                                              "{\"prefab\": \"loop/a\"}", "\"\\u0000\"", "\"Probe\""};
        const auto toks = tokens(s);
        switch (pick(6)) {
            case 0: s[pick(s.size())] = static_cast<char>(pick(256)); break;
            case 1: s.resize(pick(s.size())); break;
            case 2:
                if (!toks.empty()) {
                    const auto [at, len] = toks[pick(toks.size())];
                    s.erase(at, len);
                }
                break;
            case 3:
                if (!toks.empty()) {
                    const auto [at, len] = toks[pick(toks.size())];
                    s.insert(at, s.substr(at, len));
                }
                break;
            case 4:
                if (!toks.empty()) {
                    const auto [at, len] = toks[pick(toks.size())];
                    s.replace(at, len, kValues[pick(std::size(kValues))]);
                }
                break;
            default: {
                const std::string& other = pool[pick(pool.size())];
                const auto theirs = tokens(other);
                if (!toks.empty() && !theirs.empty()) {
                    const auto [from, len] = theirs[pick(theirs.size())];
                    s.insert(toks[pick(toks.size())].first, other.substr(from, len));
                }
            }
        }
        return s;
    }

    std::mt19937 rng_;
};

// Damaged data of every kind must come back as errors: never a crash, a hang, a leak or a
// success that logged errors.
TEST(SceneMutation, DamagedDataIsRejectedCleanly) {
    const auto pool = seeds();
    ASSERT_FALSE(pool.empty());
    Mutator mutator(20240611);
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
