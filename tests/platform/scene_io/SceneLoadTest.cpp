/*
 * Loads the fixture folder's Menu scene and checks that the objects, references, handlers and
 * field values match its data, and when the components wake. The tests install the scenes, load
 * Menu by name and then look objects up by name in the active scene. One test instead builds
 * through the scene source into a staged scene, to look at components before activation.
 */
#include <gtest/gtest.h>

#include "SceneIoFixture.h"
#include "TestComponents.h"

using namespace engine;
using scene_io_test::fixtureData;
using scene_io_test::named;

namespace {

struct SceneLoad : ::testing::Test {
    // EXPECT, because gtest's ASSERT macros cannot be used in a constructor. A failure here is
    // recorded, and the test body still runs.
    SceneLoad() { EXPECT_TRUE(installScenes(runtime, fixtureData())); }
    // Asked for anew at each use, because a load changes which scene is active.
    Scene& active() { return runtime.scenes().activeScene(); }
    Runtime runtime;
};

TEST_F(SceneLoad, ReferencesAndHandlersBindToTheObjectsOfTheFile) {
    ASSERT_TRUE(runtime.scenes().loadSceneNow("Menu"));
    auto* bar = named(active(), "Bar")->getComponent<ProgressBar>();
    auto* loading = named(active(), "Loader")->getComponent<Loading>();
    // Both pointers are dereferenced below, so a missing component has to end the test here.
    ASSERT_TRUE(bar && loading);
    EXPECT_EQ(loading->loadingBar.get(), bar);
    EXPECT_FLOAT_EQ(bar->value, 0.25f);
    EXPECT_EQ(&bar->transform().parent()->gameObject(), named(active(), "Canvas"));

    // click() passes an empty argument, so the level 2 checked next comes from the handler's data.
    // Both handlers must run from this one click.
    named(active(), "PlayButton")->getComponent<Clicker>()->click();
    EXPECT_EQ(loading->loadedLevel, 2);
    EXPECT_EQ(loading->shown, 1);
}

TEST_F(SceneLoad, ObjectPropertiesNestedStructsListsAndEnumsComeFromTheData) {
    ASSERT_TRUE(runtime.scenes().loadSceneNow("Menu"));
    GameObject* player = named(active(), "Player");
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 8);
    EXPECT_EQ(player->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(player->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(player->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(named(active(), "Canvas")->layer(), 5);
    EXPECT_FALSE(named(active(), "SpawnPoint")->activeSelf());

    auto* spawner = named(active(), "Waves")->getComponent<Spawner>();
    ASSERT_EQ(spawner->waves.size(), 2u);
    EXPECT_EQ(spawner->waves[0].enemies, 3);
    EXPECT_EQ(spawner->waves[0].names, (std::vector<std::string>{"Hans", "Kurt"}));
    EXPECT_EQ(spawner->waves[0].spawn.get(), named(active(), "SpawnPoint"));
    EXPECT_EQ(spawner->waves[1].enemies, 5);
    EXPECT_FALSE(spawner->waves[1].spawn);
    EXPECT_EQ(spawner->kind, Kind::Explosive);
    // The alpha is 128 of 255, about 0.502, so it is compared as that fraction and not as 0.5.
    EXPECT_EQ(spawner->tint, (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(spawner->offset, Vec3(1, 2, 3));
    // The rotation is held as a quaternion, and converting it back to degrees rounds, hence the
    // tolerance.
    EXPECT_NEAR(toEulerDegrees(spawner->turn).y, 90.0f, 1e-3f);
    EXPECT_EQ(spawner->target.get(), player);
    ASSERT_TRUE(spawner->spawn);
    EXPECT_EQ(spawner->spawn->path(), "props/bottle");
}

TEST_F(SceneLoad, NothingWakesWhileTheSceneIsBuilt) {
    auto* source = runtime.scenes().source();
    // Built straight through the source and not made active, so no lifecycle call is due yet.
    Scene staged(runtime, "Menu", 0);
    ASSERT_TRUE(source->build(0, staged));
    int probes = 0;
    for (const auto& o : staged.objects())
        for (auto* p : o->getComponents<Probe>()) {
            ++probes;
            EXPECT_EQ(p->awakes, 0) << o->name();
        }
    // Without this the loop above would also pass on a scene that holds no Probe.
    EXPECT_GT(probes, 5);

    ASSERT_TRUE(runtime.scenes().loadSceneNow("Menu"));
    auto* player = named(active(), "Player")->getComponent<Probe>();
    // Exactly one call: activation wakes the component once, and building must not have added
    // another.
    EXPECT_EQ(player->awakes, 1);
    EXPECT_EQ(player->enables, 1);
}

// Waking and enabling are separate steps: a disabled component still gets awake, but no onEnable.
TEST_F(SceneLoad, AComponentDisabledInTheDataWakesButIsNotEnabled) {
    ASSERT_TRUE(runtime.scenes().loadSceneNow("Menu"));
    auto* quiet = named(active(), "Quiet")->getComponent<Probe>();
    EXPECT_FALSE(quiet->enabled());
    EXPECT_EQ(quiet->awakes, 1);
    EXPECT_EQ(quiet->enables, 0);
}

}  // namespace
