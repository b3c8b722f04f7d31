#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

// A glowing effect (a flash, sparks, a puff of dust) drawn by its object's renderer: the
// colour glows at full strength at `intensity` equal to `startIntensity` and fades out with it,
// the glow swelling by `growth` (times its size) on the way; at 0 it is no longer drawn.
// `intensity` falls by `fadePerSecond` by itself, or by what another component takes off (an
// explosion light that its barrel dims).
class FadingGlow : public engine::Behaviour {
public:
    engine::Color color{1.0f, 0.75f, 0.3f, 1};
    float intensity = 1;
    float startIntensity = 1;
    float fadePerSecond = 0;
    float growth = 0;

protected:
    void awake() override;
    void update() override;

private:
    engine::Vec3 baseScale_{1};
};
