#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

// The root of a screen-space UI tree. Its elements are laid out in reference pixels: the canvas
// is as many of them wide and high as the screen holds at `scaleFactor`, so a layout made for
// `referenceResolution` keeps its proportions on other screens. `matchWidthOrHeight` says which
// screen side the scale follows: 0 the width, 1 the height, between them a geometric blend.
// Canvases draw in ascending `sortingOrder`, the higher one on top.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel. 1 for an empty screen (a minimised window) or an
    // unusable reference resolution, so callers may always divide by it.
    float scaleFactor(int screenWidth, int screenHeight) const;
    // The canvas in reference pixels: (0, 0) to the screen's size divided by the scale factor.
    Rect rect(int screenWidth, int screenHeight) const;
    // A screen pixel position (origin top-left, y down, as windows and touches report them)
    // in canvas units (origin bottom-left, y up).
    Vec2 screenToCanvas(Vec2 screenPoint, int screenWidth, int screenHeight) const;

    // No canvas above this one: it fills the screen rather than following a parent's layout.
    bool isRoot() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
