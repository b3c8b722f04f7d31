/*
 * Translates SDL events into calls on `Input`, keeping no state of its own between events. Key,
 * button and axis codes cross by plain cast, which the static asserts back up, while two helpers
 * convert mouse buttons and axis readings. Mouse and touch copies of one another are dropped. True
 * also comes back for input events that change nothing, such as key repeats; losing focus or going
 * to the background calls `releaseAll` yet returns false.
 */
#include "platform/input/SdlInputEvents.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace engine {
namespace {

// `keyChanged` gets the scancode by a bare cast, so a renumbered `Key` would report the wrong
// keys. These samples and the total count stop the build instead.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Escape) == SDL_SCANCODE_ESCAPE &&
                  static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE && static_cast<int>(Key::F12) == SDL_SCANCODE_F12 &&
                  static_cast<int>(Key::Up) == SDL_SCANCODE_UP && static_cast<int>(Key::LeftCtrl) == SDL_SCANCODE_LCTRL &&
                  static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT && kKeyCount == SDL_NUM_SCANCODES,
              "keys are numbered as SDL's scancodes");
static_assert(static_cast<int>(PadButton::Touchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD &&
                  kPadButtonCount == SDL_CONTROLLER_BUTTON_MAX && kPadAxisCount == SDL_CONTROLLER_AXIS_MAX,
              "controller buttons and axes are numbered as SDL's");

// Leaves `out` unset for a button outside these five, so the caller may read it only after true.
bool mouseButton(Uint8 sdl, MouseButton& out) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_X1: out = MouseButton::X1; return true;
        case SDL_BUTTON_X2: out = MouseButton::X2; return true;
        default: return false;
    }
}

// Each sign has its own divisor because a Sint16 runs from -32768 to 32767; this way both ends
// land exactly on -1 and 1. A left stick pushed fully up arrives as -32768, becomes -1 and is
// returned as 1.
float axisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    const float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
    // SDL's stick Y grows downward; ours grows upward.
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

}  // namespace

bool applySdlEvent(Input& input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The key is already down, so a repeat is no new press.
            if (e.key.repeat) return true;
            input.keyChanged(static_cast<Key>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            // Touches arrive as touch events; SDL's mouse copies of them would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.mouseMoved(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                             Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // A press happens where the pointer is, moved there or not.
            input.mouseMoved(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), Vec2(0));
            MouseButton b;
            if (mouseButton(e.button.button, b)) input.mouseButtonChanged(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // SDL reports negated amounts when the direction is flipped, so this turns them back:
            // a flipped `preciseY` of -0.5 becomes 0.5.
            input.mouseWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The event's byte can hold more than `PadButton` has values for; a button past the
            // end is dropped.
            if (e.cbutton.button < kPadButtonCount)
                input.padButtonChanged(e.cbutton.which, static_cast<PadButton>(e.cbutton.button),
                                       e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            if (e.caxis.axis < kPadAxisCount)
                input.padAxisChanged(e.caxis.which, static_cast<PadAxis>(e.caxis.axis), axisValue(axis, e.caxis.value));
            return true;
        }
        // On removal `which` is the controller's instance id, the same id its button and axis
        // events carry.
        case SDL_CONTROLLERDEVICEREMOVED: input.padRemoved(e.cdevice.which); return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A desktop build may get the mouse echoed as a touch; the mouse already counts.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives finger positions as fractions of the window, 0 to 1, and they go on
            // unscaled, unlike the mouse's pixels.
            const Vec2 at(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) input.touchDown(e.tfinger.fingerId, at);
            else if (e.type == SDL_FINGERMOTION) input.touchMoved(e.tfinger.fingerId, at);
            else input.touchUp(e.tfinger.fingerId, at);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen from here on may never reach this window, so anything still
            // held would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                input.releaseAll();
            return false;
        case SDL_APP_WILLENTERBACKGROUND: input.releaseAll(); return false;
        default: return false;
    }
}

}  // namespace engine
