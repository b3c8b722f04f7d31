#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

// The layout of a UI element inside its parent's rectangle. The anchors are fractions of the
// parent rectangle (0,0 its lower-left corner, 1,1 its upper-right); the element's corners sit
// at the anchors, widened by `sizeDelta`, and its pivot sits `anchoredPosition` away from the
// anchor point the pivot names. Equal anchors give a fixed-size element; anchors 0 and 1 on an
// axis stretch it with the parent, `sizeDelta` then being how much larger than the parent it is.
//
// The object's Transform keeps the element's local rotation and scale, applied about the pivot
// when the element is drawn or hit-tested; its position plays no part in the layout, which is
// all here: move UI elements through `anchoredPosition`.
class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // This element's rectangle inside `parentRect`, in the same units. Rotation and scale of the
    // Transform are not applied.
    Rect computeRect(const Rect& parentRect) const;

    // Where the pivot lands inside `parentRect`: the point the Transform's rotation and scale
    // turn about.
    Vec2 pivotPosition(const Rect& parentRect) const;

    // The rectangle resolved through every parent element up to the canvas whose rectangle is
    // `canvasRect`. An object carrying a root canvas fills `canvasRect`; objects without a
    // RectTransform between elements are passed through.
    Rect rectInCanvas(const Rect& canvasRect) const;
};

}  // namespace engine::ui
