#pragma once
#include <optional>

#include "engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

// A 2D affine map, p ↦ xAxis·p.x + yAxis·p.y + offset.
struct Affine2 {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 offset{0, 0};

    Vec2 apply(Vec2 p) const { return xAxis * p.x + yAxis * p.y + offset; }
    bool isIdentity() const { return xAxis == Vec2(1, 0) && yAxis == Vec2(0, 1) && offset == Vec2(0, 0); }
    // nullopt when the map squashes everything onto a line (a zero scale, a quarter turn edge-on).
    std::optional<Affine2> inverse() const;
    // `outer` after `inner`.
    friend Affine2 operator*(const Affine2& outer, const Affine2& inner);
};

// Where a UI element is: its rectangle in canvas units as the anchors lay it out, and the map
// from that frame into the canvas that adds the rotations and scales of the element and its
// parents, each about its own pivot.
struct ElementFrame {
    Rect rect;
    Affine2 toCanvas;
    const Canvas* canvas = nullptr;
};

// The transform's rotation and scale about `pivot`, seen flat on the screen: a turn about the
// view axis spins the element, one about an axis in the screen plane narrows it.
Affine2 pivotTransform(const Transform& transform, Vec2 pivot);

// The frame of `child` under a parent whose frame is `parent`: laid out by its RectTransform
// when it has one, passed through otherwise.
ElementFrame childFrame(const ElementFrame& parent, const GameObject& child, const RectTransform* layout);

// Resolves `object` through its parents up to its root canvas for a screen of this size;
// nullopt when it is not under one.
std::optional<ElementFrame> elementFrame(const GameObject& object, int screenWidth, int screenHeight);

// A window point (origin top-left, y down) in the frame of `object`'s rectangle.
std::optional<Vec2> windowToElement(const GameObject& object, Vec2 windowPoint, int screenWidth, int screenHeight);

}  // namespace engine::ui
