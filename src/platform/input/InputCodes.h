#pragma once
#include <cstdint>

#include "engine/Math.h"

namespace engine {

// Physical keys, numbered by their USB HID usage (the layout-independent position on the
// keyboard, so WASD stays under the left hand on any layout).
enum class Key : std::uint16_t {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Right = 79, Left = 80, Down = 81, Up = 82,
    LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, RightCtrl = 228, RightShift = 229, RightAlt = 230,
};
constexpr int kKeyCount = 512;

enum class MouseButton { Left, Middle, Right, X1, X2 };
constexpr int kMouseButtonCount = 5;

// Game controller buttons and axes in the common layout (A at the bottom of the face buttons).
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Misc, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
};
constexpr int kPadButtonCount = 21;

// Sticks run -1..1 with up and right positive; triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kPadAxisCount = 6;
constexpr int kMaxPads = 4;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Finger ids are small numbers, the lowest free one when
// the finger went down, kept until it lifts. Positions are in pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};
constexpr int kMaxTouches = 10;

// Locked: the pointer is hidden and held in place, motion still reported (mouse look).
// Confined: the pointer stays inside the window.
enum class CursorLockMode { None, Locked, Confined };

}  // namespace engine
