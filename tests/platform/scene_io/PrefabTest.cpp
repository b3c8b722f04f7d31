/*
 * Checks prefabs from loading to spawning against the fixture scene: merging an instance's
 * overrides, keeping ids apart between instances, and refusing prefabs that are broken or lie
 * outside the folder. A prefab asset is held as a template object in a scene of its own, and both
 * scene instances and runtime copies must end up with references to their own parts. Most tests
 * share a fixture that loads the scene first and then look objects up by name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SceneIoFixture.h"
#include "TestComponents.h"
#include "engine/Log.h"
#include "support/TempDir.h"

using namespace engine;
using scene_io_test::allNamed;
using scene_io_test::fixtureData;
using scene_io_test::named;

namespace {

struct Prefabs : scene_io_test::SceneIoTest {
    // The names looked up in the tests come from this scene. A constructor cannot use the ASSERT
    // macros, since they return from the function, so a failed load is recorded and the test still
    // runs.
    Prefabs() {
        installScenes(runtime, fixtureData());
        EXPECT_TRUE(runtime.scenes().loadSceneNow("Menu"));
    }
    Scene& active() { return runtime.scenes().activeScene(); }
    // The index is not checked here; callers must know that the child exists.
    static GameObject& child(GameObject& o, int i) { return o.transform().child(i)->gameObject(); }
};

TEST_F(Prefabs, InstancesMergeTheirOverridesIntoThePrefab) {
    GameObject* left = named(active(), "Left bottle");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(left->tag(), "Breakable");
    auto* probe = left->getComponent<Probe>();
    EXPECT_EQ(probe->hits, 3);
    EXPECT_EQ(probe->label, "glass");
    // The override refers to an object outside the prefab, so the reference has to be resolved
    // against the scene that holds the instance.
    EXPECT_EQ(probe->buddy.get(), named(active(), "Player")->getComponent<Probe>());

    GameObject* tagged = named(active(), "Tagged");
    EXPECT_EQ(tagged->tag(), "NeverHit");
    EXPECT_EQ(tagged->getComponent<Probe>()->hits, 1);
    ASSERT_NE(tagged->getComponent<ProgressBar>(), nullptr);
    EXPECT_FLOAT_EQ(tagged->getComponent<ProgressBar>()->value, 0.5f);
    ASSERT_EQ(tagged->transform().childCount(), 2);
    // The prefab's own child keeps its place, and the child added by the instance comes after it.
    EXPECT_EQ(child(*tagged, 0).name(), "Cap");
    EXPECT_EQ(child(*tagged, 1).name(), "Label");
    EXPECT_EQ(child(*tagged, 1).getComponent<Probe>()->partner.get(), left) << "extra children see the scene's ids";
}

TEST_F(Prefabs, EachInstanceHasItsOwnIds) {
    const auto bottles = allNamed(active(), "Bottle");
    ASSERT_EQ(bottles.size(), 1u);
    for (GameObject* root : {named(active(), "Left bottle"), bottles[0], named(active(), "Tagged")}) {
        GameObject& cap = child(*root, 0);
        // References run both ways between root and cap. If instances shared ids, one bottle's
        // partner could turn out to be another bottle's cap.
        EXPECT_EQ(root->getComponent<Probe>()->partner.get(), &cap) << root->name();
        EXPECT_EQ(cap.getComponent<Probe>()->buddy.get(), root->getComponent<Probe>()) << root->name();
    }
    EXPECT_EQ(named(active(), "Hat")->transform().childCount(), 0) << "the scene's own \"cap\" is another object";
}

TEST_F(Prefabs, RequiredFieldsLeftEmptyByAPrefabAreTheInstanceToSet) {
    // Both spawner instances leave out nothing but the target, and only the one at index 2 is
    // reported. The instance at index 1 supplies it, so the gap in the prefab itself is no error.
    EXPECT_EQ(errorsOf(R"({"objects": [{"name": "P", "id": "p"},
                                       {"prefab": "props/spawner", "components": {"Spawner": {"target": "#p"}}},
                                       {"prefab": "props/spawner"}]})"),
              std::vector<std::string>{R"(bad.json: /objects/2/components/Spawner: missing required field "target")"});
}

TEST_F(Prefabs, AnAssetIsATemplateThatNeverWakesAndSpawnsWorkingCopies) {
    auto* spawner = named(active(), "Waves")->getComponent<Spawner>();
    ASSERT_TRUE(spawner->spawn);
    GameObject& templ = spawner->spawn->root();
    EXPECT_EQ(loadPrefab(runtime, "props/bottle"), spawner->spawn) << "one asset per path";
    // The template lives apart from the active scene and its components have not been woken, so it
    // takes no part in play.
    EXPECT_NE(&templ.scene(), &active());
    EXPECT_EQ(templ.getComponent<Probe>()->awakes, 0);

    // The copy goes into the active scene and wakes once. Its partner must point to its own cap
    // rather than the template's, and the template must stay asleep afterwards.
    GameObject& copy = runtime.instantiate(templ, Vec3(0, 5, 0), quatIdentity());
    EXPECT_EQ(copy.name(), "Bottle(Clone)");
    EXPECT_EQ(&copy.scene(), &active());
    EXPECT_EQ(copy.transform().position(), Vec3(0, 5, 0));
    auto* probe = copy.getComponent<Probe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(probe->partner.get(), &child(copy, 0));
    EXPECT_EQ(templ.getComponent<Probe>()->awakes, 0);
}

TEST_F(Prefabs, AnAssetWithErrorsIsNotKept) {
    LogCapture log;
    // Prefab a holds b, which holds a again. The error is placed in b.json, where the chain
    // closes, and the caller gets null instead of a partial asset.
    EXPECT_EQ(loadPrefab(runtime, "loop/a"), nullptr);
    EXPECT_TRUE(log.contains("data/prefabs/loop/b.json: /children/0/prefab: prefab cycle: loop/a -> loop/b -> loop/a"));
    EXPECT_TRUE(log.contains(R"(prefab "loop/a" cannot be used: its file has errors)"));
    // Templates of sound prefabs may stay here, so the check looks only for the root of the failed
    // one.
    auto& templates = runtime.services().get<PrefabLibrary>().templates();
    for (const auto& o : templates.objects()) EXPECT_NE(o->name(), "A") << "no half-built template is left";
}

TEST(PrefabFolder, ALinkLeadingOutOfTheFolderIsRefused) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "data/prefabs");
    std::ofstream(dir / "secret.json") << R"({"name": "Secret"})";
    // The prefab's name contains nothing suspicious and the link's target exists, so the refusal
    // depends on where the link really leads.
    std::filesystem::create_symlink(dir / "secret.json", dir / "data/prefabs/leak.json");
    Runtime runtime;
    installPrefabs(runtime, dir / "data");
    Scene scene(runtime, "staged", -1);
    LoadErrors errors;
    // Building into a scene made by hand returns the errors in the list passed in, so they can be
    // compared without capturing the log.
    EXPECT_FALSE(buildSceneText(runtime, R"({"objects": [{"prefab": "leak"}]})", "t.json", scene, errors));
    EXPECT_EQ(errors.texts(), std::vector<std::string>{R"(t.json: /objects/0/prefab: prefab "leak" lies outside data/prefabs)"});
}

}  // namespace
