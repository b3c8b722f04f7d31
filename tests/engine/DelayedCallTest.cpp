/*
 * Tests calls that a behaviour schedules on itself by registered method name, once or repeating,
 * and how they are cancelled. The fixture holds a Runtime and one Timer; tests schedule a call,
 * let frames or seconds pass, and read the counters or the number of pending calls. Relay covers
 * calls scheduled from inside a call that is firing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/EngineFixture.h"

using namespace engine;
using engine_test::kStep;

namespace {

class Timer : public Behaviour {
public:
    void tick() { ++ticks; }
    void ring() {
        ++rings;
        // Runs while due calls are being fired, so it cancels an entry of the list that is being
        // worked through.
        if (cancelOnRing) cancelInvoke("tick");
    }
    int ticks = 0;
    int rings = 0;
    bool cancelOnRing = false;
};

STEADY_REGISTER(Timer) { r.method("tick", &Timer::tick).method("ring", &Timer::ring); }

// Calls itself again, at once, from inside the call: a chain one link a frame.
class Relay : public Behaviour {
public:
    void passTheMessageAlongTheLine() {
        ++passes;
        // passes is raised first, so with limit 3 the third pass schedules nothing and the chain
        // ends.
        if (passes < limit) invoke("passTheMessageAlongTheLine", 0);
    }
    int passes = 0;
    int limit = 0;
};

STEADY_REGISTER(Relay) { r.method("passTheMessageAlongTheLine", &Relay::passTheMessageAlongTheLine); }

struct DelayedCallTest : ::testing::Test {
    Runtime runtime;
    // Must stay below runtime: members are initialised in declaration order, and this one uses it.
    Timer& timer = runtime.createObject("timer").addComponent<Timer>();
};

TEST_F(DelayedCallTest, FiresOnceWhenItsDelayIsReached) {
    timer.invoke("ring", 1.0f);
    EXPECT_TRUE(timer.isInvoking("ring"));
    // 59 frames of 1/60 s come to about 0.98 s, just short of the delay; the next frame reaches
    // it.
    runtime.advance(59, kStep);
    EXPECT_EQ(timer.rings, 0);
    runtime.frame(kStep);
    EXPECT_EQ(timer.rings, 1);
    EXPECT_FALSE(timer.isInvoking("ring"));
    runtime.advance(120, kStep);
    EXPECT_EQ(timer.rings, 1);
}

TEST_F(DelayedCallTest, CancelledBeforeItFiresNeverFires) {
    timer.invoke("ring", 0.5f);
    runtime.advance(10, kStep);
    timer.cancelInvoke("ring");
    EXPECT_FALSE(timer.isInvoking());
    runtime.advance(60, kStep);
    EXPECT_EQ(timer.rings, 0);
}

TEST_F(DelayedCallTest, RepeatsOnScaledTimeAndHoldsAtTimeScaleZero) {
    timer.invokeRepeating("tick", 1.0f, 1.0f);
    runtime.advanceSeconds(3.0f);
    EXPECT_EQ(timer.ticks, 3);
    runtime.setTimeScale(0);
    // These seconds add no game time, so the repeat neither fires nor catches up later: two more
    // seconds give just two more ticks.
    runtime.advanceSeconds(5.0f);
    EXPECT_EQ(timer.ticks, 3);
    runtime.setTimeScale(1);
    runtime.advanceSeconds(2.0f);
    EXPECT_EQ(timer.ticks, 5);
}

TEST_F(DelayedCallTest, ACallCanCancelAnotherDueInTheSameFrame) {
    timer.invokeRepeating("tick", 1.0f, 1.0f);
    timer.cancelOnRing = true;
    timer.invoke("ring", 1.0f);
    runtime.advanceSeconds(3.0f);
    // tick was registered first, so it fires before ring cancels it.
    EXPECT_EQ(timer.ticks, 1);
    EXPECT_EQ(timer.rings, 1);
}

TEST_F(DelayedCallTest, UnknownMethodIsAnErrorAndSchedulesNothing) {
    LogCapture log;
    timer.invoke("nope", 0.1f);
    EXPECT_TRUE(log.contains("Trying to Invoke method: Timer.nope couldn't be called."));
    // The name is checked inside invoke itself, so the error is logged and nothing is pending
    // before a frame has run.
    EXPECT_FALSE(timer.isInvoking());
}

// Spent calls make room for new ones; a call made while calls fire still waits for the next
// frame, and many calls at once (more than the spare room) all fire in order.
TEST_F(DelayedCallTest, CallsMadeWhileFiringWaitForTheNextFrameAndManyAtOnceAllFire) {
    std::vector<Relay*> relays;
    for (int i = 0; i < 100; ++i) {
        relays.push_back(&runtime.createObject("relay").addComponent<Relay>());
        relays.back()->limit = 3;
        // The delays alternate between 0 and 0.01 s. Both are shorter than one frame of about
        // 0.0167 s, so all 100 calls fall due in the first frame.
        relays.back()->invoke("passTheMessageAlongTheLine", 0.01f * static_cast<float>(i % 2));
    }
    runtime.frame(kStep);
    for (Relay* r : relays) EXPECT_EQ(r->passes, 1) << "one link a frame";
    runtime.advance(5, kStep);
    for (Relay* r : relays) EXPECT_EQ(r->passes, 3);
    EXPECT_EQ(runtime.delayedCalls().count(), 0);
    timer.invokeRepeating("tick", 0, 0.1f);
    runtime.advance(61, kStep);
    // 61 frames are about 1.02 s, which holds the calls due at 0, 0.1 and so on up to 1.0: eleven.
    EXPECT_EQ(timer.ticks, 11);
}

TEST_F(DelayedCallTest, DestroyedTargetsAreDropped) {
    timer.invoke("ring", 0.5f);
    runtime.destroy(timer.gameObject());
    runtime.advance(60, kStep);
    // The Timer is gone by now, so the test reads the runtime's count and not the timer reference.
    EXPECT_EQ(runtime.delayedCalls().count(), 0);
}

}  // namespace
