#pragma once
#include "engine/Math.h"
#include "platform/ui/PointerEventData.h"

namespace engine::ui {

enum class PointerAction {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseLeave,   // the mouse left the window: nothing is hovered any more
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,  // the system took the touch: a release that never clicks
    CancelAll,    // the app lost focus: every press ends as a cancel
};

// One raw pointer event as the window or a test reports it, in window pixels with the origin at
// the top-left corner and y down.
struct PointerInput {
    PointerAction action = PointerAction::MouseMove;
    Vec2 position{0};
    PointerButton button = PointerButton::Left;  // mouse presses
    PointerId finger = 0;                        // touches

    static PointerInput mouseMove(Vec2 at) { return {PointerAction::MouseMove, at}; }
    static PointerInput mouseDown(Vec2 at, PointerButton b = PointerButton::Left) { return {PointerAction::MouseDown, at, b}; }
    static PointerInput mouseUp(Vec2 at, PointerButton b = PointerButton::Left) { return {PointerAction::MouseUp, at, b}; }
    static PointerInput mouseLeave() { return {PointerAction::MouseLeave}; }
    static PointerInput touchDown(PointerId f, Vec2 at) { return {PointerAction::TouchDown, at, PointerButton::Left, f}; }
    static PointerInput touchMove(PointerId f, Vec2 at) { return {PointerAction::TouchMove, at, PointerButton::Left, f}; }
    static PointerInput touchUp(PointerId f, Vec2 at) { return {PointerAction::TouchUp, at, PointerButton::Left, f}; }
    static PointerInput touchCancel(PointerId f) { return {PointerAction::TouchCancel, {}, PointerButton::Left, f}; }
    static PointerInput cancelAll() { return {PointerAction::CancelAll}; }
};

}  // namespace engine::ui
