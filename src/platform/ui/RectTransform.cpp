/*
 * Works out where a UI element lies from its anchors, pivot, offset and size delta. rectInCanvas
 * finds the nearest element above, has that one resolve itself first, and then applies computeRect
 * level by level on the way back down. Nothing is stored between calls, so a changed anchor shows
 * in the next result.
 */
#include "platform/ui/RectTransform.h"

#include "engine/Registration.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

namespace {

bool carriesRootCanvas(const GameObject& object) {
    const Canvas* canvas = object.getComponent<Canvas>();
    return canvas && canvas->isRoot();
}

}  // namespace

Rect RectTransform::computeRect(const Rect& parentRect) const {
    const Vec2 parentMin = parentRect.min();
    const Vec2 parentSize = parentRect.size();
    const Vec2 lowAnchor = parentMin + parentSize * anchorMin;
    const Vec2 highAnchor = parentMin + parentSize * anchorMax;
    // With a parent 200 wide from x 0, anchors 0 and 1, a sizeDelta.x of -20 and a centred pivot,
    // the width is 180, the pivot lands at 100 and the left edge at 10.
    const Vec2 size = highAnchor - lowAnchor + sizeDelta;
    // The pivot's anchor point lies between the anchors in the pivot's proportion.
    const Vec2 pivotAt = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    const Vec2 corner = pivotAt - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

Vec2 RectTransform::pivotPosition(const Rect& parentRect) const {
    const Rect own = computeRect(parentRect);
    return own.min() + own.size() * pivot;
}

Rect RectTransform::rectInCanvas(const Rect& canvasRect) const {
    if (carriesRootCanvas(gameObject())) return canvasRect;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        if (const auto* parent = above.getComponent<RectTransform>()) return computeRect(parent->rectInCanvas(canvasRect));
        // Tested after the RectTransform lookup, because a root canvas that has one already
        // answers with canvasRect in the recursive call. One without it must end the climb here,
        // or elements above the canvas would shape the result.
        if (carriesRootCanvas(above)) break;
    }
    return computeRect(canvasRect);
}

STEADY_REGISTER(RectTransform) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine::ui
