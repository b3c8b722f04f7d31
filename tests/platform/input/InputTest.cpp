/*
 * Drives the whole input path, from SDL events to named buttons and axes, with the shipped binding
 * table. Tests feed events, run a frame and then read: fed events show up in the readings once the
 * next frame has run, and down and up last for one frame. The fixture owns the runtime in which
 * Input is installed, so each test starts with nothing held, no pads and no touches.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "support/TempDir.h"

using namespace engine;
using namespace input_test;

namespace {

// Also enters an expected value: the right stick turns by rate times frame time.
constexpr float kStep = 1.0f / 60.0f;

// A runtime with the shipped input table, fed made-up SDL events between frames.
class InputTest : public ::testing::Test {
protected:
    InputTest() : input(Input::install(runtime, table())) {
        // The first size is in window points, the second in pixels. They differ by a factor of
        // two, so that a position left unconverted shows up.
        input.setWindowSize(Vec2(640, 360), Vec2(1280, 720));
    }
    // Static because it runs in the constructor's initialiser list. It uses EXPECT since an ASSERT
    // cannot return from a function with a result; on failure the test goes on with an empty table
    // instead of dereferencing nothing.
    static InputBindings table() {
        std::string error;
        auto t = InputBindings::load(testing_support::dataDir() / "input/bindings.json", error);
        EXPECT_TRUE(t) << error;
        return t.value_or(InputBindings{});
    }
    void feed(const SDL_Event& e) { applySdlEvent(input, e); }
    void frame() { runtime.frame(kStep); }

    // One name's complete state, so that a test can compare the button and axis views of the same
    // frame.
    struct Reading {
        bool held, down, up;
        float axis;
    };
    Reading read(const char* name) const {
        return {input.getButton(name), input.getButtonDown(name), input.getButtonUp(name), input.getAxis(name)};
    }

    // Declared before input, because members are built in this order and install needs a finished
    // runtime.
    Runtime runtime;
    Input& input;
};

// Reads a named button in its update, to see what game code sees within the frame.
class Poller : public Behaviour {
public:
    // Latches, since the down edge is gone again by the next frame.
    void update() override { sawDown = sawDown || runtime().services().get<Input>().getButtonDown("Jump"); }
    bool sawDown = false;
};

}  // namespace

TEST_F(InputTest, DesktopDefaultsDriveTheNamedInputsThroughPressHoldAndRelease) {
    struct Case {
        const char* name;
        SDL_Event press, release;
        float axis;
    };
    // Crouch, Horizontal and Vertical appear twice to cover two of their keys; A and Down are
    // bound to the negative side and so read -1.
    const Case cases[] = {
        {"Fire1", mouseButton(SDL_BUTTON_LEFT, true), mouseButton(SDL_BUTTON_LEFT, false), 1},
        {"Aim", mouseButton(SDL_BUTTON_RIGHT, true), mouseButton(SDL_BUTTON_RIGHT, false), 1},
        {"Reload", key(SDL_SCANCODE_R, true), key(SDL_SCANCODE_R, false), 1},
        {"Melee", key(SDL_SCANCODE_V, true), key(SDL_SCANCODE_V, false), 1},
        {"ThrowGrenade", key(SDL_SCANCODE_G, true), key(SDL_SCANCODE_G, false), 1},
        {"Use", key(SDL_SCANCODE_E, true), key(SDL_SCANCODE_E, false), 1},
        {"Jump", key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false), 1},
        {"Run", key(SDL_SCANCODE_LSHIFT, true), key(SDL_SCANCODE_LSHIFT, false), 1},
        {"Crouch", key(SDL_SCANCODE_LCTRL, true), key(SDL_SCANCODE_LCTRL, false), 1},
        {"Crouch", key(SDL_SCANCODE_C, true), key(SDL_SCANCODE_C, false), 1},
        {"Cancel", key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false), 1},
        {"Horizontal", key(SDL_SCANCODE_D, true), key(SDL_SCANCODE_D, false), 1},
        {"Horizontal", key(SDL_SCANCODE_A, true), key(SDL_SCANCODE_A, false), -1},
        {"Vertical", key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_W, false), 1},
        {"Vertical", key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_DOWN, false), -1},
    };
    for (const Case& c : cases) {
        feed(c.press);
        frame();
        Reading r = read(c.name);
        EXPECT_TRUE(r.held && r.down && !r.up) << c.name;
        EXPECT_FLOAT_EQ(r.axis, c.axis) << c.name;
        // Fed without the repeat flag, so the key or button already being down has to be enough to
        // ignore it.
        feed(c.press);  // a repeat press is no new press
        frame();
        r = read(c.name);
        EXPECT_TRUE(r.held && !r.down && !r.up) << c.name;
        feed(c.release);
        frame();
        r = read(c.name);
        EXPECT_TRUE(!r.held && !r.down && r.up) << c.name;
        EXPECT_FLOAT_EQ(r.axis, 0) << c.name;
        // The release edge, too, must be gone after one frame.
        frame();
        EXPECT_FALSE(read(c.name).up) << c.name;
    }
}

TEST_F(InputTest, ATapBetweenTwoFramesIsSeenAsPressThenRelease) {
    Poller& poller = runtime.createObject("poller").addComponent<Poller>();
    feed(key(SDL_SCANCODE_SPACE, true));
    feed(key(SDL_SCANCODE_SPACE, true, true));  // auto-repeat
    // Press and release both arrive before the frame. If only the final state counted, the tap
    // would be lost, so the release has to wait for the following frame.
    feed(key(SDL_SCANCODE_SPACE, false));
    frame();
    // The component updates inside frame(), so this also proves that input is brought up to date
    // before the updates run.
    EXPECT_TRUE(poller.sawDown) << "game code sees this frame's input in its update";
    EXPECT_TRUE(read("Jump").held);
    EXPECT_TRUE(input.getKeyDown(Key::Space));
    frame();
    EXPECT_TRUE(read("Jump").up);
    EXPECT_FALSE(read("Jump").held);
    EXPECT_TRUE(input.getKeyUp(Key::Space));
}

TEST_F(InputTest, OppositeKeysCancelAndKeysStackWithTheStick) {
    feed(key(SDL_SCANCODE_A, true));
    feed(key(SDL_SCANCODE_D, true));
    frame();
    // -1 and +1 add up to 0, yet the button still counts as held: held follows the keys, not the
    // sum.
    EXPECT_FLOAT_EQ(read("Horizontal").axis, 0);
    EXPECT_TRUE(read("Horizontal").held);
    feed(key(SDL_SCANCODE_A, false));
    // No event announced pad 7; its first axis event is enough to make it count. With D still down
    // the sum would be 1 + 1 = 2, which is clamped to 1.
    feed(padAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    frame();
    EXPECT_FLOAT_EQ(read("Horizontal").axis, 1) << "key and stick together stay within -1..1";
}

TEST_F(InputTest, MouseLookSumsAFramesMotionAndPositionsCountFromTheBottomLeftInPixels) {
    feed(mouseMotion(100, 50, 10, -4));
    feed(mouseMotion(110, 40, 10, -10));
    frame();
    EXPECT_FLOAT_EQ(read("Mouse X").axis, 2.0f);  // 20 points × 0.1
    // SDL counts y downwards, so -4 and -10 make -14, which is turned round and scaled: 14 × 0.1 =
    // 1.4.
    EXPECT_FLOAT_EQ(read("Mouse Y").axis, 1.4f);  // moving up is positive
    EXPECT_FALSE(read("Mouse X").held);
    // The position comes from the last event and is not summed: 110, 40 in points is 220, 80 in
    // pixels from the top, which leaves 640 from the bottom.
    EXPECT_EQ(input.mousePosition(), Vec2(220, 720 - 80));  // 2 pixels per point
    frame();
    EXPECT_FLOAT_EQ(read("Mouse X").axis, 0) << "no motion, no look";

    feed(mouseMotion(5, 5, 30, 0, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    frame();
    EXPECT_FLOAT_EQ(read("Mouse X").axis, 0);
}

TEST_F(InputTest, TheWheelCyclesWeaponsAndZooms) {
    struct Case {
        float notches;
        bool flipped;
        float wheel, cycle;
    };
    // One notch is 0.1 on the zoom axis but a whole step on the weapon axis, and a flipped wheel
    // reverses both signs.
    for (Case c : {Case{1, false, 0.1f, 1}, Case{-2, false, -0.2f, -2}, Case{1, true, -0.1f, -1}}) {
        feed(wheel(c.notches, c.flipped));
        frame();
        EXPECT_FLOAT_EQ(read("Mouse Scroll Wheel").axis, c.wheel);
        EXPECT_FLOAT_EQ(read("CycleWeapons").axis, c.cycle);
        EXPECT_FALSE(read("CycleWeapons").down) << "the wheel moves the axis, not the button";
        frame();
        EXPECT_FLOAT_EQ(read("CycleWeapons").axis, 0);
    }
    // The key, unlike the wheel, does produce a button press for the same name.
    feed(key(SDL_SCANCODE_Q, true));
    frame();
    EXPECT_TRUE(read("CycleWeapons").down);
}

TEST_F(InputTest, ControllerSticksHaveARadialDeadZoneAndTriggersAnAnalogueFire) {
    struct Case {
        Sint16 x, y;
        float horizontal, vertical;
    };
    // The dead zone of 0.2 applies to the length of the stick vector, and the rest is stretched to
    // 0..1. 4000 of 32768 is 0.12 on each axis, a length of 0.17, so it reads 0. 16384 is 0.5 and
    // gives 0.3 / 0.8 = 0.375. The diagonal has length 1 and keeps 0.7071 on both axes.
    for (Case c : {Case{4000, -4000, 0, 0},            // resting drift stays inside the dead zone
                   Case{0, -32768, 0, 1},              // SDL's up is negative
                   Case{0, 32767, 0, -1},
                   Case{16384, 0, (0.5f - 0.2f) / 0.8f, 0},
                   Case{23170, -23170, 0.7071f, 0.7071f}}) {  // diagonal keeps its direction
        // Both axes are sent in each case, so no value from the previous case remains in the
        // vector.
        feed(padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, c.x));
        feed(padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, c.y));
        frame();
        EXPECT_NEAR(read("Horizontal").axis, c.horizontal, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(read("Vertical").axis, c.vertical, 1e-3f) << c.x << "," << c.y;
    }

    // About a quarter of the trigger's travel: enough to move the axis, too little to count as a
    // press.
    feed(padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000));
    frame();
    EXPECT_GT(read("Fire1").axis, 0.1f) << "a light squeeze is a fire axis value";
    EXPECT_FALSE(read("Fire1").held);
    feed(padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    frame();
    EXPECT_TRUE(read("Fire1").down);
    EXPECT_FLOAT_EQ(read("Fire1").axis, 1);

    // The right stick turns the view at a rate, per second of real time.
    feed(padAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    frame();
    // Full deflection is worth 90 per second, so one frame of 1/60 second gives 1.5.
    EXPECT_NEAR(read("Mouse X").axis, 90 * kStep, 1e-4f);
}

TEST_F(InputTest, ControllerButtonsFromAnyPadAndAPadPulledOutReleasesEverything) {
    feed(padButton(1, SDL_CONTROLLER_BUTTON_A, true));
    feed(padButton(2, SDL_CONTROLLER_BUTTON_X, true));
    frame();
    EXPECT_TRUE(read("Jump").down);
    EXPECT_TRUE(read("Reload").down);
    EXPECT_EQ(input.gamepadCount(), 2);

    // The stick is pushed and the pad removed before the same frame, so Vertical must read 0 and
    // not the 1 that the push alone would give.
    feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    feed(padRemoved(1));
    frame();
    EXPECT_TRUE(read("Jump").up);
    EXPECT_FLOAT_EQ(read("Vertical").axis, 0);
    EXPECT_TRUE(read("Reload").held) << "the other pad is untouched";
    frame();
    EXPECT_EQ(input.gamepadCount(), 1);
}

TEST_F(InputTest, TouchesKeepTheirFingerIdsThroughTheirPhases) {
    feed(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 502, 0.75f, 0.25f));
    frame();
    // SDL gives finger positions as fractions from the top left. 0.25, 0.5 of 1280×720 is 320,
    // 360; for the second finger 0.25 from the top is 180 pixels, or 540 from the bottom. The ids
    // are small numbers handed out from 0, not SDL's 501 and 502.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, Vec2(320, 360));
    EXPECT_EQ(input.touch(1).fingerId, 1);
    EXPECT_EQ(input.touch(1).position, Vec2(960, 540));  // from the bottom

    feed(finger(SDL_FINGERMOTION, 501, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(320, 0));
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Stationary);

    feed(finger(SDL_FINGERUP, 501, 0.5f, 0.5f));
    frame();
    // A lifted finger stays in the list for one frame, so its end can be seen. Afterwards the
    // other finger moves to index 0 but keeps id 1, so a finger must be followed by id and not by
    // index.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 1);

    // A new finger takes the lowest free id; a quick tap still shows both ends.
    feed(finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f));
    feed(finger(SDL_FINGERUP, 503, 0.1f, 0.1f));
    frame();
    // The new touch is listed before the older finger 1, so the order here goes by id and not by
    // age.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);

    feed(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // SDL's copy of the mouse
    frame();
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(InputTest, LosingFocusReleasesHeldInputAndCancelsTouches) {
    feed(key(SDL_SCANCODE_W, true));
    feed(mouseButton(SDL_BUTTON_LEFT, true));
    feed(padButton(4, SDL_CONTROLLER_BUTTON_A, true));
    feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    frame();
    EXPECT_TRUE(read("Vertical").held);

    // No release events are fed for the key, the mouse button or the pad; losing focus alone has
    // to produce the up edges.
    feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    for (const char* name : {"Vertical", "Fire1", "Jump"}) EXPECT_TRUE(read(name).up) << name;
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
    feed(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));  // the late lift of a cancelled finger changes nothing
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.anyKey());
}

TEST_F(InputTest, AnUnknownNameReadsIdleWithOneErrorLine) {
    LogCapture log;
    EXPECT_FALSE(input.getButton("Fire3"));
    EXPECT_FLOAT_EQ(input.getAxis("Fire3"), 0);
    // Two calls with the same unknown name leave one line, so polling it again does not fill the
    // log.
    EXPECT_EQ(log.count("no button or axis named \"Fire3\""), 1);
    EXPECT_TRUE(input.hasInput("Fire1"));
    EXPECT_FALSE(input.hasInput("Fire3"));
}
