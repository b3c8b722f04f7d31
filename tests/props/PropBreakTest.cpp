/*
 * Breaks props in a running level by shot, fall or timer, and checks both what is seen and heard
 * and what the level counts. Props are placed between load() and start(), and most tests then let
 * them settle before acting. Two results are followed separately: wavesEnemy, the targets still to
 * be hit, and the list of standing props of a kind. A break can change one without the other, so
 * tests often check both.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene_io/DataCheck.h"
#include "props/CorridorLamp.h"
#include "props/DeskLamp.h"
#include "props/FadingGlow.h"
#include "props/MetalBarrel.h"
#include "props/PropsFixture.h"
#include "props/destruction.h"

using props_test::PropsFixture;
using level_test::WaveSetup;
using Kind = Constants::ItemId;

namespace {

// Fragments that were hidden until the break are out and flying.
void expectFragmentsFly(engine::GameObject& prop, const std::string& label) {
    // Only children with a rigidbody count as fragments. Requiring at least one keeps a prop
    // without fragments from passing on 0 == 0.
    int flying = 0, fragments = 0;
    for (engine::Transform* child : prop.transform().children()) {
        auto* body = child->gameObject().getComponent<engine::Rigidbody>();
        if (!body) continue;
        ++fragments;
        EXPECT_TRUE(child->gameObject().activeSelf()) << label;
        flying += glm::length(body->velocity()) > 0.5f;
    }
    EXPECT_GT(fragments, 0) << label;
    EXPECT_EQ(flying, fragments) << label;
}

// Whether a source anywhere in the prop (a fragment or the broken lamp, say) is sounding.
bool soundPlaying(engine::GameObject& object) {
    // Looks at the object itself first, then searches its children depth first and stops at the
    // first source playing.
    if (auto* source = object.getComponent<engine::AudioSource>(); source && source->isPlaying()) return true;
    for (engine::Transform* child : object.transform().children())
        if (soundPlaying(child->gameObject())) return true;
    return false;
}

// False also when there is no renderer. A renderer that is enabled on an inactive object counts as
// not drawn.
bool drawn(engine::GameObject& object) {
    auto* renderer = object.getComponent<engine::MeshRenderer>();
    return renderer && renderer->isActiveAndEnabled();
}

TEST(PropBreak, APlayersShotBreaksEveryKindAndCountsItOnce) {
    struct Case {
        const char* prefab;
        Kind kind;
    };
    const Case cases[] = {
        {"props/bottle", Kind::bottle},         {"props/ceiling_bulb", Kind::ceilingBulb},
        {"props/cup", Kind::cup},               {"props/desk_lamp", Kind::Desk},
        {"props/laptop", Kind::Laptop},         {"props/melon", Kind::Melon},
        {"props/watermelon", Kind::Watermelon}, {"props/pallet", Kind::Pallet},
        {"props/metal_barrel", Kind::MetalBarrell}, {"props/wooden_barrel", Kind::woodenBarrel},
        {"props/plate", Kind::plate},           {"props/plant", Kind::Plant},
        {"props/rabbit_statue", Kind::Rabbit},  {"props/girl_statue", Kind::girl},
        {"props/tv", Kind::TV},                 {"props/lcd", Kind::LCD},
        {"props/vase", Kind::Vase},             {"props/wooden_box", Kind::WoodenBox},
        {"props/small_vase", Kind::smallVase},
    };
    // A fresh level for each kind keeps counts from carrying over. Two props of the kind stand in
    // it, so one shot must take the target count from 3 to 2 and the list from 2 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        PropsFixture level(WaveSetup{.targets = 3});
        level.load();
        // The ceiling bulb stays up where it is placed, so it gets a height of 3 m; the others
        // start at 1 m, near the table.
        const bool hanging = c.kind == Kind::ceilingBulb;
        engine::GameObject& prop = level.place(c.prefab, hanging ? engine::Vec3{0, 3, 10} : engine::Vec3{0, 1, 10});
        level.place(c.prefab, hanging ? engine::Vec3{2, 3, 10} : engine::Vec3{2, 1, 10});
        level.start();
        level.seconds(0.5f);  // settle on the table
        ASSERT_EQ(level.listed(c.kind), 2);
        EXPECT_FALSE(soundPlaying(prop)) << "silent until it breaks";

        ASSERT_TRUE(level.shoot(prop));
        // Gives the fragments and the sound time to start before they are checked.
        level.frames(2);
        EXPECT_TRUE(soundPlaying(prop)) << "the break is heard";
        EXPECT_EQ(level.controller().wavesEnemy, 2);
        EXPECT_EQ(level.listed(c.kind), 1);
        EXPECT_FALSE(LevelsController::isGameOver);

        if (auto* lamp = prop.getComponent<CorridorLamp>()) {
            EXPECT_TRUE(lamp->isCrushed());
            auto* shade = lamp->NormalMesh->getComponent<engine::MeshRenderer>();
            EXPECT_EQ(shade->mesh, lamp->BrokenMesh);
            EXPECT_TRUE(shade->materials.empty()) << "the bulb still glows";
            EXPECT_TRUE(lamp->FX->activeSelf());
        } else if (auto* desk = prop.getComponent<DeskLamp>()) {
            EXPECT_FALSE(drawn(prop));
            EXPECT_TRUE(desk->brokenObj->activeInHierarchy());
        } else if (auto* barrel = prop.getComponent<MetalBarrel>()) {
            EXPECT_FALSE(drawn(prop));
            EXPECT_FALSE(barrel->FireFX->activeSelf());
            // The light starts at 6, so anything lower shows that it has begun to fade.
            EXPECT_LT(barrel->ExpLight->getComponent<FadingGlow>()->intensity, 6.0f);
            expectFragmentsFly(prop, c.prefab);
        } else {
            EXPECT_FALSE(drawn(prop));
            EXPECT_TRUE(prop.getComponent<destruction>()->FX->activeSelf());
            expectFragmentsFly(prop, c.prefab);
        }
        for (auto* collider : prop.getComponents<engine::Collider>())
            EXPECT_EQ(collider->enabled(), hanging) << "only the hanging lamp keeps its collider";
    }
}

TEST(PropBreak, EachKindSoundsAtAPitchDrawnFromItsOwnRange) {
    struct Case {
        const char* prefab;
        float low, high;
        bool onBrokenLamp;
    };
    for (auto c : {Case{"props/bottle", 0.7f, 1.1f, false}, Case{"props/ceiling_bulb", 0.8f, 1.2f, false},
                   Case{"props/desk_lamp", 0.7f, 1.1f, true}}) {
        PropsFixture level(WaveSetup{.targets = 20});
        level.load();
        std::vector<engine::GameObject*> props;
        for (int i = 0; i < 20; ++i) props.push_back(&level.place(c.prefab, {static_cast<float>(i) - 10, 3, 12}));
        level.start();
        // Both start outside the tested ranges, so the first pitch read replaces them.
        float lowest = 10, highest = 0;
        for (engine::GameObject* prop : props) {
            // The desk lamp's break sound belongs to its broken model, so its pitch is read from
            // there and not from the prop.
            engine::GameObject& sounding = c.onBrokenLamp ? *prop->getComponent<DeskLamp>()->brokenObj : *prop;
            const float pitch = sounding.getComponent<engine::AudioSource>()->pitch;
            lowest = std::min(lowest, pitch);
            highest = std::max(highest, pitch);
        }
        EXPECT_GE(lowest, c.low) << c.prefab;
        EXPECT_LE(highest, c.high) << c.prefab;
        // The twenty pitches must cover more than half the range, for the bottle more than 0.2 of
        // its 0.4. A pitch shared by the props would give a difference of 0.
        EXPECT_GT(highest - lowest, 0.5f * (c.high - c.low)) << c.prefab << ": each prop draws its own";
    }
}

TEST(PropBreak, BrokenPropsGoAfterTheirDelaysAndLampsStay) {
    PropsFixture level(WaveSetup{.targets = 5});
    level.load();
    engine::GameObject& bottle = level.place("props/bottle", {-2, 1, 10});
    engine::GameObject& barrel = level.place("props/metal_barrel", {0, 1, 10});
    engine::GameObject& lamp = level.place("props/ceiling_bulb", {2, 3, 10});
    // These turn empty when their objects are destroyed, so they can be checked after the plain
    // references have become invalid.
    engine::Ref<engine::GameObject> bottleRef(bottle), barrelRef(barrel), lampRef(lamp);
    level.start();
    level.seconds(0.5f);
    for (engine::GameObject* prop : {&bottle, &barrel, &lamp}) {
        ASSERT_TRUE(level.shoot(*prop));
        level.seconds(0.2f);
    }
    // The shots are 0.2 s apart, so by now the bottle has been broken for about 2.6 s and the
    // barrel for about 2.4 s. The bottle's delay has passed and the barrel's has not; 3 s later
    // the barrel's has too.
    level.seconds(2.0f);
    EXPECT_FALSE(bottleRef);
    EXPECT_TRUE(barrelRef);
    level.seconds(3.0f);
    EXPECT_FALSE(barrelRef);
    EXPECT_TRUE(lampRef);
}

TEST(PropBreak, ALampShotTwiceCountsOnce) {
    PropsFixture level(WaveSetup{.targets = 3});
    level.load();
    engine::GameObject& lamp = level.place("props/ceiling_bulb", {0, 3, 10});
    level.place("props/ceiling_bulb", {2, 3, 10});
    level.start();
    ASSERT_TRUE(level.shoot(lamp));
    level.seconds(0.3f);
    // The broken lamp keeps its collider, so this shot does hit it; the counts must stay as the
    // first shot left them.
    ASSERT_TRUE(level.shoot(lamp));
    EXPECT_EQ(level.controller().wavesEnemy, 2);
    EXPECT_EQ(level.listed(Kind::ceilingBulb), 1);
}

TEST(PropBreak, ANeverHitPropFailsTheLevelWithItsNameAndStillCounts) {
    engine::LogCapture log;
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    // The last argument is the name that the game over text shows.
    engine::GameObject& vase = level.place("props/vase", {0, 1, 10}, 0, "Grandmother's vase");
    vase.setTag("NeverHit");
    level.place("props/vase", {2, 1, 10});
    level.start();
    level.seconds(0.5f);
    ASSERT_TRUE(level.shoot(vase));
    level.frames(2);
    EXPECT_TRUE(LevelsController::isGameOver);
    EXPECT_EQ(level.gameOverText(), "You hit the Grandmother's vase");
    EXPECT_TRUE(log.contains("It Comes in NeverHit"));
    // Failing the level doesn't cancel the hit: the count still drops from 2 to 1 and the vase
    // leaves the list.
    EXPECT_EQ(level.controller().wavesEnemy, 1);
    EXPECT_EQ(level.listed(Kind::Vase), 1);
}

TEST(PropBreak, APropKnockedToTheGroundUsesUpALandedBottleButCountsNoTarget) {
    PropsFixture level(WaveSetup{.targets = 2, .throwedBottles = 1}, LevelMode::BottleThrow);
    level.load();
    engine::GameObject& melon = level.place("props/melon", {2.8f, 1, 10});
    level.place("props/melon", {0, 1, 10});
    level.start();
    level.seconds(0.3f);
    ASSERT_EQ(level.controller().throwerBottles, 1);
    // The melon starts at x = 2.8, close to the edge, so 3 m/s sideways carries it over and 1.5 s
    // is enough for it to land.
    melon.getComponent<engine::Rigidbody>()->setVelocity({3, 1, 0});  // off the end of the table
    level.seconds(1.5f);
    EXPECT_TRUE(melon.getComponent<destruction>()->isBroken());
    // The landing uses up the one allowed bottle, while the target count stays at 2 because no
    // shot broke the melon.
    EXPECT_EQ(level.controller().throwerBottles, 0);
    EXPECT_EQ(level.controller().wavesEnemy, 2);
    EXPECT_EQ(level.listed(Kind::Melon), 1);
    EXPECT_FALSE(LevelsController::isGameOver) << "only a thrown bottle fails the level by landing";
}

TEST(PropBreak, AnAutomaticBreakBreaksWithoutCountingAndOnlyOnce) {
    PropsFixture level(WaveSetup{.targets = 3});
    level.load();
    engine::GameObject& shot = level.place("props/bottle", {0, 1, 10});
    engine::GameObject& left = level.place("props/bottle", {2, 1, 10});
    for (engine::GameObject* bottle : {&shot, &left}) {
        auto* prop = bottle->getComponent<destruction>();
        // Set before start(), so both timers run from the beginning of the level.
        prop->AutoDestroy = true;
        prop->AutoDestTime = 1;
    }
    level.start();
    level.seconds(0.5f);
    ASSERT_TRUE(level.shoot(shot));
    EXPECT_EQ(level.controller().wavesEnemy, 2);
    // The level has now run for about 1.5 s, past the 1 s timers. The untouched bottle breaks and
    // leaves the list, but the target count stays at 2. The shot bottle's timer changes nothing,
    // as it is already broken.
    level.seconds(1.0f);
    EXPECT_TRUE(left.getComponent<destruction>()->isBroken());
    EXPECT_EQ(level.controller().wavesEnemy, 2);
    EXPECT_EQ(level.listed(Kind::bottle), 0) << "the shot bottle left the list once";
}

TEST(PropBreak, ABarrelWithAnAutomaticBreakThatThePlayerBrokeFirstCountsTwice) {
    PropsFixture level(WaveSetup{.targets = 3});
    level.load();
    engine::GameObject& barrel = level.place("props/metal_barrel", {0, 1, 10});
    level.place("props/metal_barrel", {2, 1, 10});
    auto* burst = barrel.getComponent<MetalBarrel>();
    burst->AutoDestroy = true;
    // The timer ends about 1.5 s after the shot at 0.5 s, while the broken barrel still exists; it
    // is removed only later.
    burst->AutoDestTime = 2;
    level.start();
    level.seconds(0.5f);
    ASSERT_TRUE(level.shoot(barrel));
    EXPECT_EQ(level.controller().wavesEnemy, 2);
    EXPECT_EQ(level.listed(Kind::MetalBarrell), 1);
    // Brings the level to about 2.5 s, past the 2 s timer.
    level.seconds(2.0f);
    EXPECT_EQ(level.controller().wavesEnemy, 1);
    EXPECT_EQ(level.listed(Kind::MetalBarrell), 0);
}

TEST(PropBreak, TheExplosionLightDimsOnlyOnceTheBarrelIsBroken) {
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    engine::GameObject& barrel = level.place("props/metal_barrel", {0, 1, 10});
    level.start();
    auto* light = barrel.getComponent<MetalBarrel>()->ExpLight->getComponent<FadingGlow>();
    level.seconds(1.0f);
    // A second in the level leaves the light at full strength, so the fade is started by the break
    // and not by the level.
    EXPECT_FLOAT_EQ(light->intensity, 6);
    ASSERT_TRUE(level.shoot(barrel));
    level.seconds(0.1f);  // five physics steps
    // Each physics step takes 0.3 off the intensity. The middle value, 4.2, stands for six steps,
    // and the tolerance of just over one step also accepts five (4.5) or seven (3.9), depending on
    // how steps fall within the frames.
    EXPECT_NEAR(light->intensity, 6 - 0.3f * 6, 0.3f * 1.01f);
    // From 6, twenty steps of 0.3 reach zero, well within this second. The exact comparison with 0
    // shows that the fade stops there and doesn't go negative.
    level.seconds(1.0f);
    EXPECT_EQ(light->intensity, 0);
    EXPECT_FALSE(drawn(light->gameObject()));
}

}  // namespace

namespace {

// Checks the whole data folder but fails only on errors that mention a prop prefab. ADD_FAILURE
// doesn't end the test, so one run reports all of those errors.
TEST(PropPrefabs, EveryPropPrefabLoadsCleanly) {
    const auto result = engine::checkDataFolder(props_test::dataFolder());
    int props = 0;
    for (const auto& error : result.errors)
        if (error.find("prefabs/props/") != std::string::npos) {
            ADD_FAILURE() << error;
            ++props;
        }
    EXPECT_EQ(props, 0);
    // Guards against passing on an empty or wrong folder, where no prefabs would mean no errors.
    EXPECT_GE(result.prefabs, 24);
}

}  // namespace
