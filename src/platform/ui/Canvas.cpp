/*
 * Converts between screen pixels and canvas units through one scale factor, by which both rect and
 * screenToCanvas divide. An enabled canvas lists itself in the runtime's CanvasRegistry and takes
 * itself off when disabled. An unusable reference resolution is logged once in awake, while
 * scaleFactor quietly falls back to 1.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/ui/CanvasRegistry.h"

namespace engine::ui {

namespace {

// Both sides are divisors and their ratios go into a logarithm, so zero, negative and non-finite
// sizes are all refused.
bool usableReference(Vec2 reference) {
    return std::isfinite(reference.x) && std::isfinite(reference.y) && reference.x > 0 && reference.y > 0;
}

std::string number(float value) {
    // %g also prints nan and inf, which the error message may have to show.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || !usableReference(referenceResolution)) return 1;
    // A non-finite match would spread into the scale, so it is replaced by an even blend.
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    // Blending the logarithms keeps a half-way match fair: a screen twice as wide and half as
    // high as the reference gets a scale of 1, not 1.25.
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // For a 3840 x 1080 screen, a 1920 x 1080 reference and a match of 0.5, the logarithms are 1
    // and 0, the blend is 0.5 and the scale about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::rect(int screenWidth, int screenHeight) const {
    const float scale = scaleFactor(screenWidth, screenHeight);
    // Negative sizes count as 0, giving an empty rectangle. At the scale of 1.41 above, 3840 x
    // 1080 pixels become about 2715 x 764 units.
    return {0, 0, static_cast<float>(std::max(screenWidth, 0)) / scale,
            static_cast<float>(std::max(screenHeight, 0)) / scale};
}

Vec2 Canvas::screenToCanvas(Vec2 screenPoint, int screenWidth, int screenHeight) const {
    const float scale = scaleFactor(screenWidth, screenHeight);
    // The y axis is flipped before scaling: at scale 2 on a screen 1080 high, y = 100 becomes
    // (1080 - 100) / 2 = 490.
    return {screenPoint.x / scale, (static_cast<float>(screenHeight) - screenPoint.y) / scale};
}

bool Canvas::isRoot() const {
    // Starts at the parent, so the object's own canvas does not count. Whether a canvas found
    // above is enabled is not checked here.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

void Canvas::awake() {
    if (!usableReference(referenceResolution))
        Log::error("Canvas \"" + gameObject().name() + "\": referenceResolution " + number(referenceResolution.x) +
                   " x " + number(referenceResolution.y) + " is not a positive size; the canvas keeps a scale of 1");
}

void Canvas::onEnable() { CanvasRegistry::of(runtime()).add(*this); }

void Canvas::onDisable() { CanvasRegistry::of(runtime()).remove(*this); }

STEADY_REGISTER(Canvas) {
    r.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine::ui
