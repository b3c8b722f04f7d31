/*
 * Works out where a UI element lies on its root canvas and maps window points into the element's
 * frame. The lookup climbs from the object to the root canvas, then builds the frames on the way
 * back down, laying each child out in its parent's rectangle and joining its rotation and scale to
 * the parent's map. A window point is turned into canvas units and then taken through the inverse
 * of that map.
 */
#include "platform/ui/ElementGeometry.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

std::optional<Affine2> Affine2::inverse() const {
    const float det = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
    // NaN compares false with the threshold, so the finite check is what catches it.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
    Affine2 out;
    out.xAxis = Vec2(yAxis.y, -xAxis.y) / det;
    out.yAxis = Vec2(-yAxis.x, xAxis.x) / det;
    // The old offset goes through the inverted axes and is negated: a scale by 2 with offset (10,
    // 0) inverts to a scale by 0.5 with offset (-5, 0).
    out.offset = -(out.xAxis * offset.x + out.yAxis * offset.y);
    return out;
}

Affine2 operator*(const Affine2& outer, const Affine2& inner) {
    Affine2 out;
    out.xAxis = outer.xAxis * inner.xAxis.x + outer.yAxis * inner.xAxis.y;
    out.yAxis = outer.xAxis * inner.yAxis.x + outer.yAxis * inner.yAxis.y;
    out.offset = outer.apply(inner.offset);
    return out;
}

Affine2 pivotTransform(const Transform& transform, Vec2 pivot) {
    const Quat rotation = transform.localRotation();
    const Vec3 scale = transform.localScale();
    // Returns the exact identity, which lets childFrame skip the product.
    if (rotation == quatIdentity() && scale.x == 1 && scale.y == 1) return {};
    const Vec3 x = rotation * Vec3(scale.x, 0, 0);
    const Vec3 y = rotation * Vec3(0, scale.y, 0);
    Affine2 out{{x.x, x.y}, {y.x, y.y}, {0, 0}};
    // Makes the pivot map to itself: a scale by 2 about x = 10 gets offset 10 - 20 = -10, and 10
    // goes to 20 - 10 = 10.
    out.offset = pivot - out.xAxis * pivot.x - out.yAxis * pivot.y;
    return out;
}

ElementFrame childFrame(const ElementFrame& parent, const GameObject& child, const RectTransform* layout) {
    if (!layout) return parent;
    ElementFrame out;
    out.canvas = parent.canvas;
    out.rect = layout->computeRect(parent.rect);
    const Affine2 own = pivotTransform(child.transform(), out.rect.min() + out.rect.size() * layout->pivot);
    out.toCanvas = own.isIdentity() ? parent.toCanvas : parent.toCanvas * own;
    return out;
}

namespace {

std::optional<ElementFrame> frameUnder(const GameObject& object, int width, int height) {
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot())
        return ElementFrame{canvas->rect(width, height), {}, canvas};
    const Transform* parent = object.transform().parent();
    if (!parent) return std::nullopt;
    const auto above = frameUnder(parent->gameObject(), width, height);
    if (!above) return std::nullopt;
    return childFrame(*above, object, object.getComponent<RectTransform>());
}

}  // namespace

std::optional<ElementFrame> elementFrame(const GameObject& object, int screenWidth, int screenHeight) {
    return frameUnder(object, screenWidth, screenHeight);
}

std::optional<Vec2> windowToElement(const GameObject& object, Vec2 windowPoint, int screenWidth, int screenHeight) {
    const auto frame = elementFrame(object, screenWidth, screenHeight);
    if (!frame) return std::nullopt;
    const auto inverse = frame->toCanvas.inverse();
    if (!inverse) return std::nullopt;
    return inverse->apply(frame->canvas->screenToCanvas(windowPoint, screenWidth, screenHeight));
}

}  // namespace engine::ui
