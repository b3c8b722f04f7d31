/*
 * Plays short in-memory clips on a three-level object tree and checks the tree after simulated
 * time has passed. Each test fills a clip with events or curves, prepares it, gives it to a player
 * on the root object and then advances the runtime. Events come back as strings in the log
 * component on that same root, and curves as the local position or angles of the children. The
 * elapsed times sit just before or just after a moment of interest, so each expectation depends on
 * the sum of the runs before it.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimFixture.h"

using namespace engine;
using anim_test::AnimTest;
using anim_test::EventLog;
using anim_test::makeClip;

namespace {

// Moves the hand from x 0 to x 2 over one second, so under linear interpolation the expected x is
// twice the clip time.
std::shared_ptr<AnimationClip> slide(std::string name, WrapMode wrap, CurveInterpolation interpolation) {
    auto clip = makeClip(std::move(name), 1, wrap);
    TransformCurve curve;
    // The path is relative to the object that holds the player and must match the child names in
    // the fixture.
    curve.path = "Arm/Hand";
    curve.property = CurveProperty::Position;
    curve.interpolation = interpolation;
    curve.times = {0, 1};
    curve.values = {{0, 0, 0}, {2, 0, 0}};
    clip->curves.push_back(curve);
    clip->prepare();
    return clip;
}

}  // namespace

class AnimationTest : public AnimTest {
protected:
    // Declaration order matters: each child takes its parent's transform in its initializer, so
    // the parent must already exist.
    GameObject& rig = runtime.createObject("rig");
    GameObject& arm = runtime.createObject("Arm", &rig.transform());
    GameObject& hand = runtime.createObject("Hand", &arm.transform());
    EventLog& log = rig.addComponent<EventLog>();

    Animation& player(AssetRef<AnimationClip> first, bool automatic = false) {
        // The object is inactive while the component is added, so the clip and the automatic flag
        // are in place before activation can start anything.
        rig.setActive(false);
        auto& a = rig.addComponent<Animation>();
        a.clip = std::move(first);
        a.playAutomatically = automatic;
        rig.setActive(true);
        return a;
    }
};

TEST_F(AnimationTest, EventsFireOnceAtTheirTimesAndOncePerLoop) {
    auto once = makeClip("strike", 1, WrapMode::Once);
    // The events are listed out of time order, yet the log below expects them sorted by time: 0,
    // 0.5, 1.
    once->events = {{0.5f, "Count", 2}, {0, "Hit", {}}, {1, "Count", 3}};
    once->prepare();
    Animation& a = player(once);
    EXPECT_TRUE(a.play("strike"));
    run(0.02f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Hit"}));
    // The clip is now at about 0.48, just short of the event at 0.5; the next 0.04 carries it
    // across.
    run(0.46f);
    EXPECT_EQ(log.calls.size(), 1u);
    run(0.04f);
    EXPECT_EQ(log.calls.back(), "Count 2");
    run(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Hit", "Count 2", "Count 3"}));
    EXPECT_FALSE(a.isPlaying()) << "a once clip stops at its end";

    auto loop = makeClip("swing", 0.5f, WrapMode::Loop);
    loop->events = {{0.25f, "Hit", {}}};
    loop->prepare();
    log.calls.clear();
    a.play(loop);
    // The event falls at 0.25, 0.75 and 1.25 seconds; the fourth would come at 1.75, so 1.6 gives
    // three.
    run(1.6f);  // three loops and a bit
    EXPECT_EQ(log.count("Hit"), 3);
    EXPECT_TRUE(a.isPlaying("swing"));
}

TEST_F(AnimationTest, CurvesMoveChildTransformsByPathAndInterpolate) {
    struct Case {
        CurveInterpolation interpolation;
        float at;  // hand x at 0.24 of the clip
    };
    const float t = 0.24f;
    // At 0.24 the expected x is 0.48 for Linear, still the first key's 0 for Step, and 2 * 0.0576
    // * 2.52, about 0.29, for Smooth.
    for (const Case c : {Case{CurveInterpolation::Linear, 2 * t}, Case{CurveInterpolation::Step, 0},
                         Case{CurveInterpolation::Smooth, 2 * (t * t * (3 - 2 * t))}}) {
        Animation& a = player(slide("slide", WrapMode::Clamp, c.interpolation));
        a.play();
        run(t);
        EXPECT_NEAR(hand.transform().localPosition().x, c.at, 1e-3f) << static_cast<int>(c.interpolation);
        run(2);
        EXPECT_NEAR(hand.transform().localPosition().x, 2, 1e-4f) << "a clamped clip holds its end";
        EXPECT_TRUE(a.isPlaying());
        runtime.destroy(a);
        // Lets a frame pass after the destroy before the next case adds its own player to the same
        // rig.
        run(0.02f);
    }

    auto turn = makeClip("turn", 1, WrapMode::Once);
    TransformCurve rotation;
    rotation.path = "Arm";
    rotation.property = CurveProperty::Rotation;
    rotation.times = {0, 1};
    rotation.values = {{0, 0, 0}, {0, 90, 0}};
    turn->curves.push_back(rotation);
    turn->prepare();
    player(turn).play();
    // Halfway gives 45 degrees under linear and smooth interpolation alike; a stepped curve would
    // still be at 0.
    run(0.5f);
    EXPECT_NEAR(arm.transform().localEulerAngles().y, 45, 0.5f);
}

TEST_F(AnimationTest, PlayStopSpeedAndTheDefaultClip) {
    LogCapture capture;
    auto fire = slide("fire", WrapMode::Once, CurveInterpolation::Linear);
    Animation& a = player(fire, true);
    EXPECT_TRUE(a.isPlaying("fire")) << "the default clip plays by itself";
    EXPECT_FALSE(a.play("reload"));
    EXPECT_TRUE(capture.contains("reload"));
    EXPECT_TRUE(a.isPlaying("fire")) << "an unknown clip leaves the playing one alone";

    a.setSpeed("fire", 2);
    a.play("fire");
    // At double speed 0.26 seconds reach clip time 0.52, so x is about 1.04. The next 0.3 brings
    // the total to 1.12, past the end.
    run(0.26f);
    EXPECT_NEAR(hand.transform().localPosition().x, 1, 0.05f);
    run(0.3f);
    EXPECT_FALSE(a.isPlaying());

    a.play();
    run(0.1f);
    a.stop();
    // The comparison is exact because a stopped player must not write to the transform at all.
    const float x = hand.transform().localPosition().x;
    run(0.5f);
    EXPECT_EQ(hand.transform().localPosition().x, x);
    EXPECT_FALSE(a.isPlaying());

    a.play();
    runtime.setTimeScale(0);
    // Without the zero time scale, a full second would bring this Once clip to its end.
    run(1);
    EXPECT_TRUE(a.isPlaying()) << "time scale 0 holds clips where they are";
}

TEST_F(AnimationTest, AnEventThatStopsItsClipEndsTheAdvance) {
    auto clip = makeClip("twice", 1, WrapMode::Once);
    // Both events are due at the same moment and fire in list order, so the stop made by the first
    // must also drop the second within the same advance.
    clip->events = {{0.1f, "Hit", {}}, {0.1f, "Count", 1}};
    clip->prepare();
    Animation& a = player(clip);
    log.onHit = [&a] { a.stop(); };
    a.play();
    run(0.5f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(log.count("Count 1"), 0) << "nothing of a stopped clip runs after the stop";
}
