/*
 * Checks the on-screen Joystick: how a thumb's offset from the background's centre becomes axis
 * values and a handle position, which finger owns the stick, and how it returns to rest.
 * StickFixture builds the stick, and its press, move and lift each send one touch in canvas units
 * and run a frame. The touch has to begin with a press, since moves count only for the finger that
 * holds the stick.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Joystick.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {

// The movement stick of the touch controls: an area 0..600 × 0..600 holding a 200-wide
// background centred at (300, 300), the handle in its middle.
struct StickFixture : UiFixture {
    // These members are built in order and each uses the ones before it, so the order of the
    // declarations matters.
    GameObject& area = element("Walker", {0, 0, 600, 600});
    Joystick& joystick = area.addComponent<Joystick>();
    RectTransform& background = *element("Background", {200, 200, 200, 200}, &area).getComponent<RectTransform>();
    RectTransform& handle = *element("Handle", {0, 0, 0, 0}, &background.gameObject()).getComponent<RectTransform>();

    explicit StickFixture(float deadZone = 0.2f, JoystickMode mode = JoystickMode::Fixed) {
        // Anchored and pivoted at the middle, the handle's anchoredPosition is its offset from the
        // background's centre and can be compared directly with the thumb's offset.
        handle.anchorMin = handle.anchorMax = handle.pivot = {0.5f, 0.5f};
        handle.anchoredPosition = {0, 0};
        handle.sizeDelta = {80, 80};
        joystick.background = &background;
        joystick.handle = &handle;
        // 100 canvas units is half the background's width, so full deflection puts the handle's
        // centre on its edge.
        joystick.handleRange = 100;
        joystick.deadZone = deadZone;
        joystick.mode = mode;
    }

    void press(Vec2 canvas, PointerId finger = 1) {
        send(PointerInput::touchDown(finger, at(canvas.x, canvas.y)));
        frame();
    }
    void move(Vec2 canvas, PointerId finger = 1) {
        send(PointerInput::touchMove(finger, at(canvas.x, canvas.y)));
        frame();
    }
    void lift(Vec2 canvas, PointerId finger = 1) {
        send(PointerInput::touchUp(finger, at(canvas.x, canvas.y)));
        frame();
    }
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(Joystick, AxesAreTheHandleOffsetOverItsRangeWithADeadZoneAndClamped) {
    struct Case {
        const char* what;
        Vec2 offset;  // from the background's centre, canvas units
        // The value is the part of the reach past the dead zone, rescaled to 0..1: 60 of 100 gives
        // (0.6 - 0.2) / (1 - 0.2) = 0.5. The handle ignores the dead zone and follows the thumb up
        // to 100 units, so (120, 160), which is 200 long, is cut to (60, 80).
        Vec2 value, handle;
    };
    const Case cases[] = {
        {"centre", {0, 0}, {0, 0}, {0, 0}},
        {"inside the dead zone", {15, -10}, {0, 0}, {15, -10}},
        {"on the dead zone's edge", {20, 0}, {0, 0}, {20, 0}},
        {"half way past the dead zone", {60, 0}, {0.5f, 0}, {60, 0}},
        {"full left", {-100, 0}, {-1, 0}, {-100, 0}},
        {"down", {0, -60}, {0, -0.5f}, {0, -60}},
        {"diagonal at full reach", {60, 80}, {0.6f, 0.8f}, {60, 80}},
        {"far beyond the range keeps the direction", {120, 160}, {0.6f, 0.8f}, {60, 80}},
        {"far right, outside the background", {400, 0}, {1, 0}, {100, 0}},
    };
    for (const auto& c : cases) {
        StickFixture f;
        f.press({300, 300});
        f.move(Vec2(300, 300) + c.offset);
        expectNear(f.joystick.value(), c.value, c.what);
        expectNear(f.handle.anchoredPosition, c.handle, c.what);
        // The length is limited, not each axis alone, so a diagonal is no faster than a straight
        // push. The small excess allows for rounding.
        EXPECT_LE(glm::length(f.joystick.value()), 1.0001f) << c.what;
    }
}

TEST(Joystick, CountsInCanvasUnitsWhateverTheWindowSize) {
    StickFixture f(0);
    f.events.setScreenSize(960, 540);  // half the reference: one window pixel is two canvas units
    f.press({300, 300});
    // 50 canvas units are only 25 window pixels here, yet the stick must read 50 / 100 = 0.5.
    f.move({350, 300});
    EXPECT_NEAR(f.joystick.horizontal(), 0.5f, 1e-4f);
    // 350 / 2 = 175, and y is turned over: 540 - 300 / 2 = 390.
    EXPECT_EQ(f.at(350, 300), Vec2(175, 390));
}

TEST(Joystick, SnapsBackOnReleaseAndIgnoresOtherFingersMeanwhile) {
    StickFixture f(0);
    f.press({300, 300}, 1);
    f.move({300, 380}, 1);
    EXPECT_TRUE(f.joystick.held());
    f.press({250, 300}, 2);  // a second thumb lands on the stick
    f.move({220, 300}, 2);
    f.lift({220, 300}, 2);
    // Still the first finger's 80 units up. Had the second one been followed, vertical would have
    // dropped to 0.
    EXPECT_NEAR(f.joystick.vertical(), 0.8f, 1e-4f) << "the second finger changed nothing";
    EXPECT_TRUE(f.joystick.held());

    f.lift({300, 380}, 1);
    EXPECT_FALSE(f.joystick.held());
    EXPECT_EQ(f.joystick.value(), Vec2(0, 0));
    EXPECT_EQ(f.handle.anchoredPosition, Vec2(0, 0));

    f.press({300, 300}, 3);
    f.move({300, 250}, 3);
    f.send(PointerInput::touchCancel(3));
    f.frame();
    EXPECT_EQ(f.joystick.value(), Vec2(0, 0)) << "a cancelled touch lets go too";

    f.press({300, 300}, 4);
    f.move({380, 300}, 4);
    // No frame runs before the next check, so hiding the stick must reset it at once, with the
    // finger still down.
    f.area.setActive(false);
    EXPECT_EQ(f.joystick.value(), Vec2(0, 0)) << "a hidden stick reads centred";
}

TEST(Joystick, ADynamicStickCentresWhereTheThumbLandsAndGoesBackAfter) {
    StickFixture f(0, JoystickMode::Dynamic);
    // The touch lands outside the resting background, which covers 200..400. Centring its 200
    // units on (100, 150) puts its corner at (0, 50).
    f.press({100, 150});
    EXPECT_EQ(f.background.anchoredPosition, Vec2(0, 50)) << "its centre moved to the touch";
    EXPECT_EQ(f.joystick.value(), Vec2(0, 0));
    // Measured from the new centre: 50 units up over a range of 100 is 0.5.
    f.move({100, 200});
    EXPECT_NEAR(f.joystick.vertical(), 0.5f, 1e-4f);
    f.lift({100, 200});
    EXPECT_EQ(f.background.anchoredPosition, Vec2(200, 200));
    EXPECT_EQ(f.joystick.value(), Vec2(0, 0));
}

}  // namespace
