/*
 * Drives tweens on a real runtime in steps of 1/60 second and watches the value their callback
 * receives. The fixture starts a tween on its owner object, advances time, and the tests compare
 * the value and the number of live tweens.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

using engine::tween::Ease;
using engine::tween::Loop;
using engine::tween::Tweens;

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Fixture {
    // Must stay the first member, as the two references below are initialised from it.
    engine::Runtime runtime;
    engine::GameObject& owner = runtime.createObject("Owner");
    Tweens& tweens = Tweens::of(runtime);
    // Outside the 0 to 1 of a linear tween, so -1 means that the callback has not run.
    float value = -1;

    int start(float duration, float delay, Loop loop, Ease ease = Ease::linear) {
        return tweens.start(owner, {duration, delay, ease, loop}, [this](float f) { value = f; });
    }
    void seconds(float s) { runtime.advanceSeconds(s, kStep); }
};

TEST(Tweens, OnceRunsFromStartToEndAndThenEnds) {
    Fixture f;
    const int id = f.start(1, 0, Loop::Once);
    EXPECT_EQ(f.value, 0) << "the start applies at once";
    f.seconds(0.5f);
    // The tolerance is a little over one step, 1/60 or about 0.017.
    EXPECT_NEAR(f.value, 0.5f, 0.02f);
    f.seconds(0.6f);
    EXPECT_EQ(f.value, 1);
    EXPECT_FALSE(f.tweens.running(id));
    EXPECT_EQ(f.tweens.count(), 0);
}

TEST(Tweens, PingPongGoesBackAndForthForAsLongAsItsObjectLives) {
    Fixture f;
    f.start(1, 0, Loop::PingPong);
    f.seconds(1.5f);
    EXPECT_NEAR(f.value, 0.5f, 0.03f) << "half way back";
    f.seconds(0.5f);
    EXPECT_NEAR(f.value, 0.0f, 0.03f);
    f.seconds(0.5f);
    EXPECT_NEAR(f.value, 0.5f, 0.03f);
    EXPECT_EQ(f.tweens.count(), 1);
    f.runtime.destroy(f.owner);
    f.seconds(0.1f);
    EXPECT_EQ(f.tweens.count(), 0);
}

TEST(Tweens, ADelayHoldsTheStartAndTimeRunsWhileTheGameIsPaused) {
    Fixture f;
    f.runtime.setTimeScale(0);
    f.start(1, 0.5f, Loop::Once);
    EXPECT_EQ(f.value, -1) << "nothing before the delay";
    f.seconds(0.4f);
    EXPECT_EQ(f.value, -1);
    // 0.4 + 0.6 - 0.5 of delay leaves 0.5 seconds of running.
    f.seconds(0.6f);
    EXPECT_NEAR(f.value, 0.5f, 0.03f);
    f.seconds(1);
    EXPECT_EQ(f.value, 1);
}

TEST(Tweens, ACallbackMayStartAndStopTweens) {
    Fixture f;
    std::vector<int> started;
    // A tween without delay calls back inside start(), before its id is assigned, so self needs a
    // value by then.
    int self = 0;
    self = f.tweens.start(f.owner, {1, 0, Ease::linear, Loop::PingPong}, [&](float) {
        // Enough new tweens to move the storage, then the running one stops itself.
        for (int i = 0; i < 40; ++i) started.push_back(f.tweens.start(f.owner, {1, 0, Ease::linear, Loop::Once}, {}));
        f.tweens.stop(self);
    });
    // The next step calls back with the real id, and the tween stops itself.
    f.seconds(kStep);
    EXPECT_FALSE(f.tweens.running(self));
    EXPECT_GE(started.size(), 40u);
    f.seconds(2);
    EXPECT_EQ(f.tweens.count(), 0);
}

}  // namespace
