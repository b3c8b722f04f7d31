#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiDrawList.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {

constexpr const char* kBindings = R"({ "actions": {
    "Navigate Horizontal": { "positive": ["pad:dpright"], "negative": ["pad:dpleft"], "axes": ["pad:leftx"] },
    "Navigate Vertical": { "positive": ["pad:dpup"], "negative": ["pad:dpdown"], "axes": ["pad:lefty"] },
    "Submit": { "positive": ["pad:a"] } } })";

InputBindings bindings() {
    std::string error;
    auto b = InputBindings::parse(kBindings, "test bindings", error);
    if (!b) throw std::runtime_error(error);
    return *b;
}

// A row of three buttons under a focus group, and a pad.
struct FocusFixture : UiFixture {
    Input& input = Input::install(runtime, bindings());
    FocusNavigator& focus = FocusNavigator::install(runtime);
    FocusGroup& group = root.addComponent<FocusGroup>();
    Button& left = widget<Button>("Left", {460, 500, 200, 100});
    Button& middle = widget<Button>("Middle", {860, 500, 200, 100});
    Button& right = widget<Button>("Right", {1260, 500, 200, 100});
    int clicks = 0;

    FocusFixture() {
        for (Button* b : {&left, &middle, &right}) b->onClick.addListener([this](const Arg&) { ++clicks; });
        frame();
    }
    void pad(PadButton b, bool down) {
        input.padButtonChanged(0, b, down);
        frame();
    }
    void tapPad(PadButton b) {
        pad(b, true);
        pad(b, false);
    }
    // The mouse at a window point, as the window reports it to the input and to the UI alike.
    void mouseTo(Vec2 at) {
        input.mouseMoved(at, at - pointer);
        send(PointerInput::mouseMove(at));
        pointer = at;
        frame();
    }
    void click() {
        input.mouseButtonChanged(MouseButton::Left, true);
        send(PointerInput::mouseDown(pointer, PointerButton::Left));
        frame();
        input.mouseButtonChanged(MouseButton::Left, false);
        send(PointerInput::mouseUp(pointer, PointerButton::Left));
        frame();
    }
    Vec2 pointer{1500, 900};  // over no widget
};

TEST(FocusNavigator, AHeldDirectionRepeatsOnRealTimeEvenWhileTheGameIsPaused) {
    FocusFixture f;
    f.runtime.setTimeScale(0);
    f.tapPad(PadButton::DpadRight);
    ASSERT_EQ(f.focus.focused(), &f.middle) << "the first press shows focus nearest the middle";
    f.pad(PadButton::DpadLeft, true);
    EXPECT_EQ(f.focus.focused(), &f.left);
    f.pad(PadButton::DpadLeft, false);
    // Stick pushed right and held: one step now, the next after the repeat delay.
    f.input.padAxisChanged(0, PadAxis::LeftX, 0.9f);
    f.frame();
    EXPECT_EQ(f.focus.focused(), &f.middle);
    for (float t = 0; t < 0.4f; t += 1.0f / 60) f.frame();
    EXPECT_EQ(f.focus.focused(), &f.middle) << "no repeat before the delay";
    for (int i = 0; i < 6; ++i) f.frame();
    EXPECT_EQ(f.focus.focused(), &f.right);
    f.input.padAxisChanged(0, PadAxis::LeftX, 0);
    f.tapPad(PadButton::A);
    EXPECT_EQ(f.clicks, 1);
}

TEST(FocusNavigator, ScreensWithoutAFocusGroupLeaveThePadToTheGame) {
    FocusFixture f;
    f.group.setEnabled(false);
    f.tapPad(PadButton::DpadRight);
    f.tapPad(PadButton::A);
    EXPECT_EQ(f.focus.focused(), nullptr);
    EXPECT_EQ(f.clicks, 0);
}

// A backdrop over the row hides it from the pad as from a finger; when it goes, focus comes
// back to the button it covered. A disabled button is passed over.
TEST(FocusNavigator, WhatATapCannotReachTheFocusSkips) {
    FocusFixture f;
    f.tapPad(PadButton::DpadRight);
    f.tapPad(PadButton::DpadRight);
    ASSERT_EQ(f.focus.focused(), &f.right);
    GameObject& dialog = f.element("Dialog", {0, 0, 1920, 1080});
    dialog.addComponent<Image>();
    Button& ok = f.widget<Button>("Ok", {800, 200, 300, 100}, &dialog);
    f.frame();
    EXPECT_EQ(f.focus.focused(), &ok);
    f.tapPad(PadButton::DpadUp);
    EXPECT_EQ(f.focus.focused(), &ok) << "the row under the backdrop is out of reach";
    dialog.setActive(false);
    f.frame();
    EXPECT_EQ(f.focus.focused(), &f.right);
    f.middle.setInteractable(false);
    f.tapPad(PadButton::DpadLeft);
    EXPECT_EQ(f.focus.focused(), &f.left);
}

TEST(FocusNavigator, TheRingIsDrawnWhileFocusShowsAndATouchHidesIt) {
    FocusFixture f;
    UiDrawList list;
    list.build(f.runtime, UiFixture::kWidth, UiFixture::kHeight);
    const std::size_t plain = list.vertices().size();
    f.tapPad(PadButton::DpadDown);
    list.build(f.runtime, UiFixture::kWidth, UiFixture::kHeight);
    ASSERT_EQ(list.vertices().size(), plain + 32) << "two rings of four bars";
    // The ring sits outside the focused button's rectangle, all round it.
    const auto ring = list.vertices().subspan(plain);
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : ring) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_LT(minX, 860);
    EXPECT_GT(maxX, 1060);
    EXPECT_NEAR((minX + maxX) / 2, 960, 0.5f);
    f.tap(1500, 900);
    list.build(f.runtime, UiFixture::kWidth, UiFixture::kHeight);
    EXPECT_EQ(list.vertices().size(), plain);
}

// The window warps the pointer whenever the game captures or frees it, and that reaches the game
// as mouse motion; only the player's own use of the mouse hides the ring.
TEST(FocusNavigator, PointerMotionTheGameMakesKeepsTheRingAndAClickOrARealMoveHidesIt) {
    struct Case {
        const char* what;
        bool lockChanges;  // the pointer is captured, as play starts
        float settle;      // seconds between the lock change and the motion
        Vec2 by;       // the motion, in steps of a frame
        int steps;
        bool click;
        bool hides;
    };
    const Case cases[] = {
        {"the pointer captured and warped to the crosshair", true, 0, {-500, -300}, 1, false, false},
        {"a warp a few frames after the change", true, 0.05f, {300, 200}, 1, false, false},
        {"a pixel's jitter", false, 0, {1, -1}, 2, false, false},
        {"a click", false, 0, {0, 0}, 0, true, true},
        {"a click as the lock changes", true, 0, {0, 0}, 0, true, true},
        {"the mouse moved by hand", false, 0, {4, 3}, 5, false, true},
        {"the mouse moved by hand once the pointer settled", true, 0.5f, {4, 3}, 5, false, true},
    };
    for (const Case& c : cases) {
        FocusFixture f;
        f.tapPad(PadButton::DpadRight);
        ASSERT_EQ(f.focus.focused(), &f.middle);
        if (c.lockChanges) {
            f.input.setCursorLockMode(CursorLockMode::Locked);
            f.frame();
        }
        for (float t = 0; t < c.settle; t += 1.0f / 60) f.frame();
        for (int i = 0; i < c.steps; ++i) f.mouseTo(f.pointer + c.by);
        if (c.click) f.click();
        EXPECT_EQ(f.focus.shown(), !c.hides) << c.what;
    }
}

}  // namespace
