/*
 * Translates SDL events into pointer input measured in drawable pixels. pointerInputFromSdl picks
 * the case by event type, drops the duplicates SDL synthesises, and sends coordinates through
 * mousePixels or touchPixels, since SDL reports the two in different units. No state is kept
 * between events, so the caller must pass the current window sizes each time.
 */
#include "platform/ui/SdlPointerInput.h"

#include <SDL.h>

namespace engine::ui {

namespace {

// Scales window units to pixels on each axis: in a window 800 units and 1600 pixels wide, x 100
// becomes 200. A window size of zero falls back to a scale of 1, which avoids dividing by it.
Vec2 mousePixels(int x, int y, const PointerSpace& s) {
    const float sx = s.windowWidth > 0 ? static_cast<float>(s.pixelWidth) / static_cast<float>(s.windowWidth) : 1.0f;
    const float sy = s.windowHeight > 0 ? static_cast<float>(s.pixelHeight) / static_cast<float>(s.windowHeight) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so they are multiplied by the pixel size
// alone: 0.25 across 1600 pixels is 400.
Vec2 touchPixels(float x, float y, const PointerSpace& s) {
    return {x * static_cast<float>(s.pixelWidth), y * static_cast<float>(s.pixelHeight)};
}

std::optional<PointerButton> buttonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return PointerButton::Left;
        case SDL_BUTTON_RIGHT: return PointerButton::Right;
        case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
        // Extra buttons, such as the side ones, have no PointerButton; the empty result makes the
        // caller drop both their press and their release.
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<PointerInput> pointerInputFromSdl(const SDL_Event& event, const PointerSpace& space) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // The finger events report the same touch. Letting this copy through would move the
            // mouse pointer as well.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return PointerInput::mouseMove(mousePixels(event.motion.x, event.motion.y, space));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const auto button = buttonOf(event.button.button);
            if (!button) return std::nullopt;
            const Vec2 at = mousePixels(event.button.x, event.button.y, space);
            return event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::mouseDown(at, *button) : PointerInput::mouseUp(at, *button);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: a touch made from the mouse would press a second time beside the
            // real button event.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const Vec2 at = touchPixels(event.tfinger.x, event.tfinger.y, space);
            const PointerId finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) return PointerInput::touchDown(finger, at);
            if (event.type == SDL_FINGERMOTION) return PointerInput::touchMove(finger, at);
            return PointerInput::touchUp(finger, at);
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) return PointerInput::mouseLeave();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return PointerInput::cancelAll();
            return std::nullopt;
        case SDL_APP_WILLENTERBACKGROUND:
            return PointerInput::cancelAll();
        default:
            return std::nullopt;
    }
}

}  // namespace engine::ui
