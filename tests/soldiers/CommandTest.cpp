#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SoldierField.h"
#include "engine/GameObject.h"
#include "input/MobleInputController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace {

using engine::Vec3;
using soldier_test::SoldierField;

engine::AssetRef<engine::AudioClip> clip(float seconds) {
    auto made = std::make_shared<engine::AudioClip>();
    made->sampleRate = 8000;
    made->samples.assign(static_cast<size_t>(seconds * 8000), 1000);
    return made;
}

// The player looks at the soldier from its eyes (or `offDegrees` beside it), presses the use
// action and lets go.
void faceSoldier(SoldierField& f, const AI& at, float offDegrees = 0) {
    const Vec3 eye = f.p.feet() + Vec3(0, 1.6f, 0);
    const Vec3 to = at.transform().position() - f.p.feet();
    const float yaw = glm::degrees(std::atan2(to.x, to.z)) + offDegrees;
    f.p.camera->transform().setPositionAndRotation(eye, engine::eulerDegrees({0, yaw, 0}));
}

void pressUse(SoldierField& f, const AI& at, float offDegrees = 0) {
    faceSoldier(f, at, offDegrees);
    f.p.input->usePress = true;
    f.p.frame();
    f.p.input->usePress = false;
    f.p.frame();
}

TEST(SoldierCommands, AFriendlyFollowsOnUseAndStaysOnTheNext) {
    SoldierField f;
    f.bake();
    AI& friendly = f.soldier("Friend", 1, {0, 0, 2}, 180);
    friendly.followOnUse = true;
    f.place(friendly);
    f.p.seconds(1);
    pressUse(f, friendly);
    ASSERT_TRUE(friendly.followPlayer) << "the use ray finds the soldier in front";

    // The player walks off; the soldier catches up at a run and stops close by.
    f.p.body->transform().setPosition({0, 0, -12});
    bool ran = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        f.p.frame();
        ran = ran || friendly.getComponent<engine::NavMeshAgent>()->speed == friendly.runSpeed;
    }
    EXPECT_TRUE(ran);
    const float near = glm::distance(f.flat(friendly), f.p.feet());
    EXPECT_LT(near, friendly.pickNextDestDist + 0.6f);
    EXPECT_GT(near, 0.5f) << "it stops before walking into the player";

    // Next to the player again: the next use makes it stay.
    f.p.seconds(1);
    pressUse(f, friendly);
    ASSERT_FALSE(friendly.followPlayer);
    const Vec3 post = f.flat(friendly);
    f.p.body->transform().setPosition({0, 0, -18});
    f.p.seconds(5);
    EXPECT_LT(glm::distance(f.flat(friendly), post), 0.5f) << "it keeps its new post";
}

// A crosshair just beside a soldier still reaches it; one clearly off it does not.
TEST(SoldierCommands, UseReachesASoldierBesideTheCrosshairButNotOneLookedAway) {
    struct Case {
        float offDegrees;
        bool follows;
    };
    for (const Case c : {Case{0, true}, Case{9, true}, Case{-9, true}, Case{30, false}}) {
        SoldierField f;
        f.bake();
        AI& friendly = f.soldier("Friend", 1, {0, 0, 2}, 180);
        friendly.followOnUse = true;
        f.place(friendly);
        f.p.seconds(1);
        pressUse(f, friendly, c.offDegrees);
        EXPECT_EQ(friendly.followPlayer, c.follows) << c.offDegrees << " degrees off";
    }
}

// The touch HUD's ORDER button is up exactly when a use press would order someone: a soldier of
// the player's side who takes orders, within the use action's reach of ray or sweep. A tap on it
// then orders him; where it stays hidden, a press orders nobody either.
TEST(SoldierCommands, TheOrderButtonShowsExactlyWhenAUsePressWouldOrderTheSoldier) {
    struct Case {
        const char* what;
        int faction;
        bool followOnUse;
        float distance, offDegrees;
        bool shown;
    };
    const Case cases[] = {
        {"a friendly in front", 1, true, 2, 0, true},
        {"one beside the crosshair", 1, true, 2, 9, true},
        {"one looked away from", 1, true, 2, 30, false},
        {"one out of reach", 1, true, 3.5f, 0, false},
        {"a friendly who takes no orders", 1, false, 2, 0, false},
        {"an enemy", 2, true, 2, 0, false},
    };
    for (const Case& c : cases) {
        SoldierField f;
        auto& controls = f.p.runtime.createObject("Touch Controls").addComponent<MobleInputController>();
        engine::GameObject& order = f.p.runtime.createObject("Order", &controls.transform());
        controls.input.reset(f.p.input);
        controls.orderBtn.reset(&order);
        f.bake();
        AI& soldier = f.soldier("Soldier", c.faction, {0, 0, c.distance}, 180);
        soldier.followOnUse = c.followOnUse;
        f.place(soldier);
        f.p.seconds(1);
        faceSoldier(f, soldier, c.offDegrees);
        f.p.seconds(MobleInputController::kOrderCheckSeconds + 0.05f);
        EXPECT_EQ(order.activeSelf(), c.shown) << c.what;
        controls.orderNpc();
        f.p.seconds(0.2f);
        EXPECT_FALSE(f.p.input->usePress) << "one press, let go";
        EXPECT_EQ(soldier.followPlayer, c.shown) << c.what << ": the tap orders him as E would";
    }
}

TEST(SoldierCommands, AMoveOrderSendsFollowersToTheirNewPostWithOneVoice) {
    SoldierField f;
    f.bake();
    AI& first = f.soldier("First", 1, {-2, 0, 3}, 180);
    AI& second = f.soldier("Second", 1, {2, 0, 3}, 180);
    for (AI* ai : {&first, &second}) {
        ai->followPlayer = true;
        f.place(*ai);
    }
    first.moveToFx1 = clip(0.5f);
    f.p.seconds(1);
    f.roster->MoveOrder({0, 0, 14});
    f.p.frame();
    EXPECT_TRUE(first.vocalFx->isPlaying());
    EXPECT_FALSE(second.vocalFx->isPlaying());
    EXPECT_EQ(first.vocalFx->spatialBlend, 0) << "the move line is heard anywhere";
    f.p.seconds(6);
    for (AI* ai : {&first, &second}) {
        EXPECT_FALSE(ai->followPlayer);
        EXPECT_LT(glm::distance(f.flat(*ai), Vec3(0, 0, 14)), ai->pickNextDestDist + 1);
    }
}

TEST(SoldierCommands, TheJokeComesAfterTheConfiguredRunOfRapidCommands) {
    SoldierField f;
    f.bake();
    AI& friendly = f.soldier("Friend", 1, {0, 0, 3}, 180);
    friendly.followOnUse = true;
    friendly.jokeFx = clip(1);
    friendly.jokeActivate = 3;
    f.place(friendly);
    f.p.seconds(1);
    const double beforeJoke = friendly.jokePlaying;
    for (int call = 1; call <= 3; ++call) {
        friendly.CommandNPC();
        f.p.seconds(0.1f);
    }
    EXPECT_EQ(friendly.jokeCount, 3);
    EXPECT_EQ(friendly.jokePlaying, beforeJoke) << "three rapid commands are not yet a joke";
    EXPECT_TRUE(friendly.followPlayer) << "only the first of a rapid run toggles";
    friendly.CommandNPC();
    EXPECT_EQ(friendly.jokePlaying, f.now());
    EXPECT_EQ(friendly.jokeCount, 0);
    f.p.frame();
    EXPECT_TRUE(friendly.vocalFx->isPlaying());

    // A pause of half a second starts the count again.
    f.p.seconds(2);
    friendly.CommandNPC();
    f.p.seconds(0.1f);
    friendly.CommandNPC();
    f.p.seconds(0.6f);
    friendly.CommandNPC();
    EXPECT_EQ(friendly.jokeCount, 0);
}

TEST(SoldierPresentation, AWalkingSoldierStepsAudiblyAndTurnsItsModel) {
    SoldierField f;
    f.bake();
    AI& ai = f.soldier("Friend", 1, {-6, 0, 8}, 90);
    engine::GameObject& model = f.p.runtime.createObject("Model", &ai.transform());
    ai.objectWithAnims.reset(&model);
    ai.movingYaw = 30;
    ai.footSteps = {clip(0.1f)};
    ai.walkStepTime = 0.5f;
    f.place(ai);
    f.p.seconds(1);
    EXPECT_FALSE(ai.footstepsFx->isPlaying()) << "a soldier standing at its post is silent";
    ai.GoToPosition({8, 0, 8}, false);
    int stepsHeard = 0;
    bool wasPlaying = false;
    float mostYaw = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        f.p.frame();
        const bool playing = ai.footstepsFx->isPlaying();
        if (playing && !wasPlaying) ++stepsHeard;
        wasPlaying = playing;
        mostYaw = std::max(mostYaw, engine::toEulerDegrees(model.transform().localRotation()).y);
    }
    EXPECT_GE(stepsHeard, 6) << "a step every half second";
    EXPECT_NEAR(mostYaw, 30, 0.01f);
}

}  // namespace
