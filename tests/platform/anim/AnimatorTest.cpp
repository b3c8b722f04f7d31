/*
 * Drives a small state machine through its parameters and reads back the name and normalized time
 * of the current state. The fixture attaches the machine to one object next to an event log, so a
 * test sets a parameter, runs some frames for the transition to be taken, and then looks at the
 * state or at the logged clip events. Parameters keep their values between steps, which makes the
 * order of the steps part of each test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimFixture.h"

using namespace engine;
using anim_test::AnimTest;
using anim_test::EventLog;
using anim_test::makeClip;

namespace {

// A soldier-like machine: AnimState picks walk or shoot from any state and idle from those;
// Speed turns a walk into a run; "Attack" plays a strike that returns to idle at its end;
// "Crouched" holds a pose while set and keeps a walker from stopping.
std::shared_ptr<AnimatorController> soldier() {
    auto c = std::make_shared<AnimatorController>();
    // Conditions refer to these by position: 0 is AnimState, 1 Attack, 2 Crouched, 3 Speed.
    // Reordering the list changes what every condition tests.
    c->parameters = {{"AnimState", AnimatorParameterType::Int, 0},
                     {"Attack", AnimatorParameterType::Trigger, 0},
                     {"Crouched", AnimatorParameterType::Bool, 0},
                     {"Speed", AnimatorParameterType::Float, 0}};
    auto idle = makeClip("idle", 1, WrapMode::Loop);
    auto strike = makeClip("strike", 0.5f, WrapMode::Once);
    strike->events = {{0.25f, "Hit", {}}};
    strike->prepare();
    // Transitions use these positions too: 0 Idle, 1 Walk, 2 Shoot, 3 Strike, 4 Crouch, 5 Run.
    // Idle is the state the machine starts in.
    c->states = {{"Idle", idle, 1}, {"Walk", makeClip("walk", 1, WrapMode::Loop), 1},
                 {"Shoot", makeClip("shoot", 1, WrapMode::Loop), 1}, {"Strike", strike, 1},
                 {"Crouch", makeClip("crouch", 1, WrapMode::Loop), 1}, {"Run", makeClip("run", 1, WrapMode::Loop), 1}};
    using M = ConditionMode;
    constexpr int any = AnimatorTransition::kAnyState;
    // A row gives source, target and conditions that must all hold, then optionally an exit time.
    // The third row is Walk to Idle when AnimState is 0 and Crouched is false. The Speed limit in
    // the first row stops it from pulling Run back to Walk while AnimState is still 1; once Speed
    // drops, the same row is the way back, since Run has no row of its own. Strike has no
    // conditions and leaves at normalized time 1, the end of its clip.
    c->transitions = {
        {any, 1, {{0, M::Equals, 1}, {3, M::Less, 2.5f}}},
        {any, 2, {{0, M::Equals, 3}}},
        {1, 0, {{0, M::Equals, 0}, {2, M::IfNot, 0}}},
        {2, 0, {{0, M::Equals, 0}}},
        {0, 3, {{1, M::If, 0}}},
        {3, 0, {}, true, 1},
        {0, 4, {{2, M::If, 0}}},
        {4, 0, {{2, M::IfNot, 0}}},
        {1, 5, {{3, M::Greater, 2.5f}}},
    };
    return c;
}

}  // namespace

class AnimatorTest : public AnimTest {
protected:
    GameObject& body = runtime.createObject("soldier");
    EventLog& log = body.addComponent<EventLog>();
    // Must stay below the body, because its initializer calls makeAnimator, which uses that
    // object.
    Animator& animator = makeAnimator();

    Animator& makeAnimator() {
        // As the object is inactive, the controller is assigned before the component first becomes
        // active with it.
        body.setActive(false);
        auto& a = body.addComponent<Animator>();
        a.controller = soldier();
        body.setActive(true);
        return a;
    }
    std::string state() const { return std::string(animator.getCurrentStateInfo().name); }
};

TEST_F(AnimatorTest, ParametersChooseTheTransitions) {
    EXPECT_EQ(state(), "Idle");
    struct Step {
        const char* parameter;
        float value;
        const char* expected;
    };
    // All steps run on one animator, so each builds on the values left before it. With Crouched at
    // 1, setting AnimState to 1 leads from Crouch to Walk through the any-state row; setting it to
    // 0 then changes nothing, and only clearing Crouched opens the way to Idle.
    for (const Step s : {Step{"AnimState", 1, "Walk"}, Step{"Speed", 3, "Run"}, Step{"Speed", 0, "Walk"},
                         Step{"AnimState", 3, "Shoot"},
                         Step{"AnimState", 0, "Idle"}, Step{"Crouched", 1, "Crouch"}, Step{"AnimState", 1, "Walk"},
                         Step{"AnimState", 0, "Walk"} /* crouched blocks the way back to idle */,
                         Step{"Crouched", 0, "Idle"}}) {
        const std::string name = s.parameter;
        if (name == "Crouched") animator.setBool(name, s.value != 0);
        else if (name == "Speed") animator.setFloat(name, s.value);
        else animator.setInteger(name, static_cast<int>(s.value));
        run(0.04f);
        EXPECT_EQ(state(), s.expected) << name << " = " << s.value;
    }
}

TEST_F(AnimatorTest, ATriggerPlaysOnceEndsAtItsExitTimeAndIsUsedUp) {
    animator.setTrigger("Attack");
    run(0.02f);
    EXPECT_EQ(state(), "Strike");
    EXPECT_FALSE(animator.getBool("Attack")) << "taking the transition used the trigger";
    // About 0.2 seconds into a 0.5 second clip is normalized time 0.4, still before the event at
    // 0.25 seconds.
    run(0.2f);
    const AnimatorStateInfo info = animator.getCurrentStateInfo();
    EXPECT_TRUE(info.isName("Strike"));
    EXPECT_NEAR(info.normalizedTime, 0.2f / 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(log.count("Hit"), 0);
    run(0.1f);
    EXPECT_EQ(log.count("Hit"), 1) << "the clip's event reached the behaviour";
    // The total is now about 0.62 seconds, past the end of the strike, so the exit time has led
    // back to Idle.
    run(0.3f);
    EXPECT_EQ(state(), "Idle");
    run(1);
    EXPECT_EQ(log.count("Hit"), 1);
    EXPECT_GT(animator.getCurrentStateInfo().normalizedTime, 1) << "a looping state counts its loops";
}

TEST_F(AnimatorTest, AnyStateTransitionsDoNotRestartTheStateTheyLeadTo) {
    animator.setInteger("AnimState", 1);
    // AnimState stays 1, so the any-state row into Walk holds in every frame. If it were taken
    // again, the time would keep falling back to 0 instead of reaching about 0.48.
    run(0.5f);
    EXPECT_EQ(state(), "Walk");
    EXPECT_NEAR(animator.getCurrentStateInfo().normalizedTime, 0.48f, 0.03f);
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndChangeNothing) {
    LogCapture capture;
    animator.setInteger("FireState", 1);
    animator.setInteger("FireState", 2);
    // Reading the unknown name gives 0 and adds no second report, so the count below covers two
    // writes and one read.
    EXPECT_EQ(animator.getInteger("FireState"), 0);
    EXPECT_EQ(capture.count("FireState"), 1);
    EXPECT_TRUE(capture.contains("soldier"));
    animator.play("Shoot");
    EXPECT_EQ(state(), "Shoot");
    animator.play("Dance");
    EXPECT_EQ(state(), "Shoot");
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsStateAndTime) {
    animator.setInteger("AnimState", 1);
    run(0.3f);
    const float before = animator.getCurrentStateInfo().normalizedTime;
    animator.setEnabled(false);
    // The value is kept while the animator is disabled, but no transition acts on it until the
    // animator is enabled again.
    animator.setInteger("AnimState", 3);
    run(1);
    EXPECT_EQ(state(), "Walk");
    EXPECT_EQ(animator.getCurrentStateInfo().normalizedTime, before);
    animator.setEnabled(true);
    run(0.04f);
    EXPECT_EQ(state(), "Shoot");
}
