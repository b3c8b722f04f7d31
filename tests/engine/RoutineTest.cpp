/*
 * Tests the coroutines a behaviour starts: what they can wait for, when they resume and what stops
 * them. Sequencer's routines add a word to steps at the points they reach, so the list shows how
 * far each has got after a given number of frames. Where stopping matters, the runtime's running
 * count also shows that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/EngineFixture.h"

using namespace engine;
using engine_test::kStep;

namespace {

class Sequencer : public Behaviour {
public:
    std::vector<std::string> steps;

    Routine scaledWait() {
        steps.push_back("begin");
        co_await seconds(1.0f);
        steps.push_back("after 1s");
        co_await nextFrame();
        steps.push_back("next frame");
    }

    Routine realWait() {
        co_await realSeconds(0.5f);
        steps.push_back("real 0.5s");
    }

    Routine child() {
        steps.push_back("child begin");
        co_await seconds(0.5f);
        steps.push_back("child end");
    }

    Routine parent() {
        steps.push_back("parent begin");
        // The child starts within this same call and runs to its own first wait; the parent
        // resumes in the frame in which the child ends.
        co_await child();
        steps.push_back("parent after child");
    }

    Routine instantChild() {
        steps.push_back("instant");
        // Makes the function a coroutine, although it never waits. A parent awaiting it goes
        // straight on without losing a frame.
        co_return;
    }

    Routine parentOfInstant() {
        co_await instantChild();
        steps.push_back("parent went on");
    }

    Routine waitFor() {
        co_await until([this] { return flag; });
        steps.push_back("flag seen");
    }

    // The predicate owns what it reads, so a copy destroyed too early shows under the sanitizers.
    Routine waitForShared(std::shared_ptr<bool> shared) {
        std::function<bool()> predicate = [shared] { return *shared; };
        // The coroutine's parameter and the predicate each hold a share of the flag, and both are
        // released only when the routine is torn down.
        co_await until(std::move(predicate));
        steps.push_back("shared flag seen");
    }

    Routine stopsItself() {
        steps.push_back("before stop");
        // The routine is still running here, so the stop can't cut it off mid-statement; it takes
        // effect at the co_await, which never resumes.
        stopAllRoutines();
        co_await nextFrame();
        steps.push_back("never");
    }

    bool flag = false;
};

STEADY_REGISTER(Sequencer) { r.method("scaledWait", &Sequencer::scaledWait); }

struct RoutineTest : ::testing::Test {
    Runtime runtime;
    GameObject& object = runtime.createObject("seq");
    Sequencer& seq = object.addComponent<Sequencer>();
};

using Steps = std::vector<std::string>;

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesAfterScaledSeconds) {
    seq.startRoutine(seq.scaledWait());
    EXPECT_EQ(seq.steps, Steps{"begin"});
    runtime.advance(59, kStep);
    EXPECT_EQ(seq.steps, Steps{"begin"});
    // The 60th frame completes the second. The nextFrame() wait that follows then needs a frame of
    // its own.
    runtime.frame(kStep);
    EXPECT_EQ(seq.steps, (Steps{"begin", "after 1s"}));
    runtime.frame(kStep);
    EXPECT_EQ(seq.steps, (Steps{"begin", "after 1s", "next frame"}));
}

TEST_F(RoutineTest, PausesAtTimeScaleZeroUnlessWaitingOnRealTime) {
    seq.startRoutine(seq.scaledWait());
    seq.startRoutine(seq.realWait());
    runtime.setTimeScale(0);
    // 120 frames are two real seconds but no game time, so only the real-time wait ends.
    runtime.advance(120, kStep);
    EXPECT_EQ(seq.steps, (Steps{"begin", "real 0.5s"}));
    runtime.setTimeScale(1);
    // 60 frames for the full second, which had not begun to count, and one for nextFrame().
    runtime.advance(61, kStep);
    EXPECT_EQ(seq.steps, (Steps{"begin", "real 0.5s", "after 1s", "next frame"}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    seq.startRoutine(seq.scaledWait());
    object.setActive(false);
    // Activating the object again doesn't bring the stopped routine back.
    object.setActive(true);
    runtime.advance(120, kStep);
    EXPECT_EQ(seq.steps, Steps{"begin"});

    seq.startRoutine(seq.scaledWait());
    runtime.destroy(object);
    runtime.advance(120, kStep);
    // Object and component are destroyed by now, so only the runtime is asked.
    EXPECT_EQ(runtime.routines().runningCount(), 0);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    seq.startRoutine(seq.scaledWait());
    seq.setEnabled(false);
    runtime.advance(61, kStep);
    // Three steps mean that scaledWait ran to its end.
    EXPECT_EQ(seq.steps.size(), 3u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsUntilItEnds) {
    seq.startRoutine(seq.parent());
    EXPECT_EQ(seq.steps, (Steps{"parent begin", "child begin"}));
    runtime.advance(30, kStep);
    EXPECT_EQ(seq.steps, (Steps{"parent begin", "child begin", "child end", "parent after child"}));

    seq.steps.clear();
    seq.startRoutine(seq.parentOfInstant());
    EXPECT_EQ(seq.steps, (Steps{"instant", "parent went on"}));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    const RoutineHandle h = seq.startRoutine(seq.parent());
    // The handle names just the parent, yet the child stops too: no "child end" appears and the
    // count falls to 0.
    seq.stopRoutine(h);
    runtime.advance(60, kStep);
    EXPECT_EQ(seq.steps, (Steps{"parent begin", "child begin"}));
    EXPECT_EQ(runtime.routines().runningCount(), 0);
}

TEST_F(RoutineTest, UntilChecksItsConditionEachFrame) {
    seq.startRoutine(seq.waitFor());
    runtime.advance(5, kStep);
    EXPECT_TRUE(seq.steps.empty());
    seq.flag = true;
    runtime.frame(kStep);
    EXPECT_EQ(seq.steps, Steps{"flag seen"});
}

TEST_F(RoutineTest, AnOwningPredicateLivesUntilTheRoutineEnds) {
    auto shared = std::make_shared<bool>(false);
    seq.startRoutine(seq.waitForShared(shared));
    runtime.advance(3, kStep);
    EXPECT_TRUE(seq.steps.empty());
    *shared = true;
    runtime.advance(2, kStep);
    EXPECT_EQ(seq.steps, Steps{"shared flag seen"});
    // Only the test's own pointer is left, so the finished routine has released its shares.
    EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineMayStopItselfFromInside) {
    seq.startRoutine(seq.stopsItself());
    runtime.advance(3, kStep);
    EXPECT_EQ(seq.steps, Steps{"before stop"});
    EXPECT_EQ(runtime.routines().runningCount(), 0);
}

TEST_F(RoutineTest, StartsByNameAndRefusesOnInactiveObject) {
    EXPECT_TRUE(seq.startRoutine("scaledWait"));
    EXPECT_EQ(seq.steps, Steps{"begin"});

    object.setActive(false);
    // Created after the first start, so the one error counted comes from the refused start.
    LogCapture log;
    EXPECT_FALSE(seq.startRoutine(seq.scaledWait()));
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
