/*
 * Checks which hooks a behaviour receives, and in what order, from creation through frames and
 * activation to destruction. Recorder writes its hooks through the global journal pointer, which
 * the fixture aims at its own list during a test. take() returns the entries so far and empties
 * the list, so each comparison covers only what happened since the last take().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/EngineFixture.h"

using namespace engine;
using engine_test::kStep;

namespace {

// Null outside a test. The fixture's runtime is destroyed after TearDown, so hooks raised by that
// destruction find null here and are dropped.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal, prefixed with its object's name.
class Recorder : public Behaviour {
public:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        if (logUpdates) note("update");
    }
    void lateUpdate() override {
        if (logUpdates) note("lateUpdate");
    }
    void fixedUpdate() override {
        if (logUpdates) note("fixedUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    // Off by default, so tests about activation and destruction don't have to list the per-frame
    // hooks.
    bool logUpdates = false;

private:
    void note(const char* hook) {
        if (journal) journal->push_back(gameObject().name() + "." + hook);
    }
};

STEADY_REGISTER(Recorder) { (void)r; }

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    Runtime runtime;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInEngineOrderAcrossAFrame) {
    GameObject& a = runtime.createObject("a");
    auto& rec = a.addComponent<Recorder>();
    EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable"}));

    rec.logUpdates = true;
    // At fifty fixed steps a second one step lasts 0.02 s, so this frame holds exactly one
    // fixedUpdate.
    runtime.frame(0.02f);
    EXPECT_EQ(take(), (Lines{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));

    runtime.destroy(a);
    runtime.frame(kStep);
    const Lines last = take();
    // Guards the end() - 2 below. Only the last two entries are compared, because logUpdates is
    // still on and the frame may log its updates first.
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(Lines(last.end() - 2, last.end()), (Lines{"a.onDisable", "a.onDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndDisabledComponentsStillWake) {
    GameObject& parent = runtime.createObject("parent");
    parent.setActive(false);
    // The parent is inactive, so the child is too, and adding components to it runs no hooks yet.
    GameObject& child = runtime.createObject("child", &parent.transform());
    auto& rec = child.addComponent<Recorder>();
    rec.setEnabled(false);
    auto& other = child.addComponent<Recorder>();
    (void)other;
    EXPECT_TRUE(take().empty());

    parent.setActive(true);
    // Both components wake, but only the enabled one gets onEnable.
    EXPECT_EQ(take(), (Lines{"child.awake", "child.awake", "child.onEnable"}));

    parent.setActive(false);
    parent.setActive(true);
    // awake is not repeated on the second activation, and rec, still disabled, stays silent.
    EXPECT_EQ(take(), (Lines{"child.onDisable", "child.onEnable"}));

    rec.setEnabled(true);
    runtime.frame(kStep);
    // onEnable comes straight from setEnabled. No frame has run since the child woke, so both
    // components still have their start ahead of them.
    EXPECT_EQ(take(), (Lines{"child.onEnable", "child.start", "child.start"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndRefsGoEmpty) {
    GameObject& parent = runtime.createObject("parent");
    GameObject& child = runtime.createObject("child", &parent.transform());
    child.addComponent<Recorder>();
    // Turns false once its object is destroyed, whereas the plain child reference can't be tested
    // for that.
    Ref<GameObject> childRef(child);
    runtime.frame(kStep);
    take();

    runtime.destroy(parent);
    EXPECT_TRUE(childRef) << "objects go at the end of the frame";
    runtime.frame(kStep);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(take(), (Lines{"child.onDisable", "child.onDestroy"}));
    EXPECT_EQ(runtime.find("child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject& a = runtime.createObject("a");
    Ref<GameObject> ref(a);
    runtime.destroy(a, 1.0f);
    runtime.advance(59, kStep);
    EXPECT_TRUE(ref);
    // The first of these two frames brings the time to about 1 s; the second leaves room for
    // rounding.
    runtime.advance(2, kStep);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        void update() override {
            if (!spawned) {
                spawned = true;
                // Logging is switched on at once, so an update given to the new Recorder in this
                // same frame would show in the journal.
                gameObject().addComponent<Recorder>().logUpdates = true;
            }
        }
        bool spawned = false;
    };
    GameObject& a = runtime.createObject("a");
    a.addComponent<Spawner>();
    // Short frames, so no fixed step falls into them.
    runtime.frame(0.005f);
    EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable"}));
    runtime.frame(0.005f);
    EXPECT_EQ(take(), (Lines{"a.start", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsFiftyTimesASecondAndNotAtTimeScaleZero) {
    struct Counter : Behaviour {
        void fixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto& c = runtime.createObject("c").addComponent<Counter>();
    runtime.advance(60, kStep);
    EXPECT_EQ(c.steps, 50);
    runtime.setTimeScale(0);
    runtime.advance(60, kStep);
    EXPECT_EQ(c.steps, 50);
    runtime.setTimeScale(0.5f);
    runtime.advance(60, kStep);
    // One second at half scale is 0.5 s of game time, 25 more steps on top of the 50.
    EXPECT_EQ(c.steps, 75);
}

}  // namespace
