#pragma once
#include <cstdint>

#include "engine/Math.h"

namespace engine::ui {

// Touches are told apart by their finger ids; each mouse button is a pointer of its own.
using PointerId = std::int64_t;
inline constexpr PointerId mouseLeftPointer = -1;
inline constexpr PointerId mouseRightPointer = -2;
inline constexpr PointerId mouseMiddlePointer = -3;

enum class PointerButton { Left, Right, Middle };

// What a pointer handler is told. Positions and deltas are in window pixels with the origin at
// the window's lower-left corner and y up (as the canvases count), so a drag upwards has a
// positive delta.y.
struct PointerEventData {
    PointerId pointerId = 0;
    bool touch = false;
    PointerButton button = PointerButton::Left;  // Left for touches
    Vec2 position{0};
    // The movement since this pointer's previous event: everything it moved in one frame.
    Vec2 delta{0};
    Vec2 pressPosition{0};  // where the current press began
    bool dragging = false;
    int screenWidth = 0;
    int screenHeight = 0;

    // `position` as the window reports it (origin top-left, y down), for Canvas::screenToCanvas.
    Vec2 windowPosition() const { return {position.x, static_cast<float>(screenHeight) - position.y}; }
};

}  // namespace engine::ui
