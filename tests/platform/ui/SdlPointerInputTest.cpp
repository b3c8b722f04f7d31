/*
 * Feeds hand-built SDL events through pointerInputFromSdl and compares the resulting pointer
 * input, or its absence, with a table. Mouse events arrive in window units and finger events as
 * fractions of the window, and both must come out in drawable pixels. Events that SDL synthesises
 * from the other kind of device must give nothing, or one touch would act twice.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "platform/ui/SdlPointerInput.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A window of 960 × 540 units drawn at 1920 × 1080 pixels, as on a high-density screen.
const PointerSpace kSpace{960, 540, 1920, 1080};

// `which` names the source device; SDL_TOUCH_MOUSEID there marks a press that SDL derived from a
// touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The default device id only has to differ from SDL_MOUSE_TOUCHID, which would mark the touch as
// derived from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = device;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlPointerInput, MapsMouseAndTouchEventsIntoDrawablePixels) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<PointerInput> expected;
    };
    // The window is drawn at twice its size, so the mouse at (100, 50) becomes (200, 100), while a
    // finger at (0.25, 0.5) becomes 0.25 * 1920 = 480 and 0.5 * 1080 = 540. Y keeps SDL's downward
    // direction. Losing focus and going to the background both cancel all pointers, since their
    // releases may not arrive.
    const Case cases[] = {
        {"mouse motion", motion, PointerInput::mouseMove({200, 100})},
        {"left press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), PointerInput::mouseDown({20, 40})},
        {"right release", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20),
         PointerInput::mouseUp({20, 40}, PointerButton::Right)},
        {"middle press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
         PointerInput::mouseDown({0, 0}, PointerButton::Middle)},
        {"a side button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0), std::nullopt},
        {"a mouse press made up from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
         std::nullopt},
        {"finger down", finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f), PointerInput::touchDown(42, {480, 540})},
        {"finger motion", finger(SDL_FINGERMOTION, 42, 1, 1), PointerInput::touchMove(42, {1920, 1080})},
        {"finger up", finger(SDL_FINGERUP, 7, 0, 0), PointerInput::touchUp(7, {0, 0})},
        {"a touch made up from the mouse", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), std::nullopt},
        {"the mouse leaves", windowEvent(SDL_WINDOWEVENT_LEAVE), PointerInput::mouseLeave()},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), PointerInput::cancelAll()},
        {"to the background", background, PointerInput::cancelAll()},
        {"a resize is no pointer input", windowEvent(SDL_WINDOWEVENT_RESIZED), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = pointerInputFromSdl(c.event, kSpace);
        // A fatal check, because c.expected is dereferenced below whenever got holds a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->action, c.expected->action) << c.what;
        EXPECT_EQ(got->position, c.expected->position) << c.what;
        EXPECT_EQ(got->button, c.expected->button) << c.what;
        EXPECT_EQ(got->finger, c.expected->finger) << c.what;
    }
}

}  // namespace
