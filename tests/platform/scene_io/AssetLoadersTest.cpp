/*
 * Registers a small asset kind the way a module would and checks how scene fields of that kind are
 * filled, shared and reported. Loading a scene meets a path in a component field, calls the loader
 * for the field's asset type and stores the result. A counter kept per runtime shows how often the
 * loader really ran, which is how the tests tell a cached asset from a new load.
 */
#include <gtest/gtest.h>

#include "SceneIoFixture.h"
#include "engine/Registration.h"

using namespace engine;
using scene_io_test::named;

namespace {

struct Clip {
    std::string path;
};

class Jukebox : public Behaviour {
public:
    AssetRef<Clip> intro;
    AssetRef<Clip> loop;
};

// No loader is added for this type, so a field that refers to it leads to the error about a
// missing loader.
struct Song {};

class Radio : public Behaviour {
public:
    AssetRef<Song> song;
};

// What a module's asset kind keeps per runtime; here only a count of loads.
struct ClipLibrary {
    int loads = 0;
};

// Installed in every runtime that reads scene data, as a real module's kind would be.
void installClips(Runtime& runtime, const std::filesystem::path&) {
    // The loader below captures this object by reference, so it must stay in place for as long as
    // the loader can be called.
    ClipLibrary& library = runtime.services().emplace<ClipLibrary>();
    runtime.services().get<AssetLoaders>().add<Clip>("clip", [&library](const std::string& path, LoadContext& ctx) {
        // Counted before any outcome is decided, so failed attempts count too.
        ++library.loads;
        if (path.starts_with("missing")) {
            ctx.error("no clip \"" + path + "\"");
            // After an error of its own the loader returns null, and only that error is reported;
            // a null without one gets a general message from the caller.
            return std::shared_ptr<const Clip>();
        }
        if (path.starts_with("silent")) return std::shared_ptr<const Clip>();  // fails without a word
        return std::make_shared<const Clip>(Clip{path});
    });
}
// Runs during static initialisation, so the kind is known before a test creates its runtime.
[[maybe_unused]] static const bool registered = engine::AssetKinds::add(&installClips);

}  // namespace

STEADY_REGISTER(Jukebox) { r.field("intro", &Jukebox::intro).field("loop", &Jukebox::loop); }
STEADY_REGISTER(Radio) { r.field("song", &Radio::song); }

namespace {

struct AssetKindsTest : scene_io_test::SceneIoTest {
    int loads() { return runtime.services().get<ClipLibrary>().loads; }
};

TEST_F(AssetKindsTest, AModuleAddsAKindAndEachPathLoadsOnce) {
    ASSERT_TRUE(loadSceneText(runtime, R"({"objects": [
        {"name": "a", "components": {"Jukebox": {"intro": "sfx/bell", "loop": "sfx/bell"}}},
        {"name": "b", "components": {"Jukebox": {"intro": "sfx/horn", "loop": null}}}]})"));
    // The second load adds to the first: a and b can still be found afterwards, and the bell is
    // taken from what was already loaded.
    ASSERT_TRUE(loadSceneText(runtime, R"({"objects": [{"name": "c", "components": {"Jukebox": {"intro": "sfx/bell"}}}]})"));
    auto* a = runtime.find("a")->getComponent<Jukebox>();
    auto* b = runtime.find("b")->getComponent<Jukebox>();
    auto* c = runtime.find("c")->getComponent<Jukebox>();
    ASSERT_TRUE(a->intro);
    EXPECT_EQ(a->intro->path, "sfx/bell");
    EXPECT_EQ(a->intro, a->loop);
    EXPECT_EQ(c->intro, a->intro);
    EXPECT_EQ(b->intro->path, "sfx/horn");
    EXPECT_FALSE(b->loop);
    // One load for the bell, named three times, and one for the horn; the null field loads
    // nothing.
    EXPECT_EQ(loads(), 2);
}

TEST_F(AssetKindsTest, LoaderErrorsAndUnknownKindsAreReportedAtTheField) {
    EXPECT_EQ(errorsOf(R"({"objects": [{"name": "a", "components": {"Jukebox": {"intro": "missing/clip", "loop": 3}}},
                                       {"name": "b", "components": {"Radio": {"song": "hits/one"}}},
                                       {"name": "c", "components": {"Jukebox": {"intro": "silent/clip"}}}]})"),
              (std::vector<std::string>{
                  R"(bad.json: /objects/0/components/Jukebox/intro: no clip "missing/clip")",
                  R"(bad.json: /objects/0/components/Jukebox/loop: expected asset path, got integer)",
                  R"(bad.json: /objects/1/components/Radio/song: cannot load "hits/one": no loader is installed for this kind of asset)",
                  R"(bad.json: /objects/2/components/Jukebox/intro: cannot load clip "silent/clip")"}));
    EXPECT_EQ(errorsOf(R"({"objects": [{"name": "a", "components": {"Jukebox": {"intro": "missing/clip"}}}]})").size(), 1u)
        << "a failed load is tried again";
    // The missing clip twice and the silent one once. The integer and the song never reach this
    // loader.
    EXPECT_EQ(loads(), 3);
}

}  // namespace
