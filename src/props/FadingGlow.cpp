/*
 * Turns intensity into the colour strength and size of a glow at each update. The scale recorded
 * in awake is the base for every later size, so growth does not build up from frame to frame.
 */
#include "props/FadingGlow.h"

#include <algorithm>

#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/render/MeshRenderer.h"

void FadingGlow::awake() {
    baseScale_ = transform().localScale();
    if (auto* renderer = getComponent<engine::MeshRenderer>(); renderer && renderer->materials.empty())
        renderer->materials.resize(1);
}

void FadingGlow::update() {
    if (fadePerSecond > 0 && intensity > 0) intensity = std::max(0.0f, intensity - fadePerSecond * time().deltaTime());
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // Intensity 3 of 4 gives strength 0.75, and growth 2 then a scale of 1.5 times the original. A
    // startIntensity of 0 or less counts as dark, which avoids the division.
    const float strength = startIntensity > 0 ? std::clamp(intensity / startIntensity, 0.0f, 1.0f) : 0.0f;
    // Set before the early return, so a glow that has faded out is switched off and one whose
    // intensity rises again reappears.
    renderer->setEnabled(strength > 0);
    if (strength <= 0) return;
    for (auto& material : renderer->materials) {
        material.color = {color.r, color.g, color.b, color.a * strength};
        material.emission = 1;
    }
    transform().setLocalScale(baseScale_ * (1 + growth * (1 - strength)));
}

STEADY_REGISTER(FadingGlow) {
    r.field("color", &FadingGlow::color)
        .field("intensity", &FadingGlow::intensity)
        .field("startIntensity", &FadingGlow::startIntensity)
        .field("fadePerSecond", &FadingGlow::fadePerSecond)
        .field("growth", &FadingGlow::growth);
}
