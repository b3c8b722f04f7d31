#pragma once
#include <vector>

#include "core/Constants.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"

// A barrel that bursts: it disappears, its fragments fly and its explosion light flares and
// dims. Unlike the other props it has no memory of being broken: every call breaks and counts
// it again, so a barrel with an automatic break that the player broke first counts twice.
class MetalBarrel : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> Chunks;
    float BurningTime = 3;        // not read
    int Health = 100;             // not read
    float ExplosionForce = 200;
    float ChunksRotation = 20;
    bool BreakByClick = true;     // not read
    bool DestroyAfterTime = true;
    float time = 5;               // seconds from the break to the removal
    engine::ObjectRef ExpLight;   // carries a FadingGlow: the light
    engine::ObjectRef FireFX;
    engine::ObjectRef BreakFX;  // shown at the break: the blast and the wreck's fire
    bool AutoDestroy = false;
    float AutoDestTime = 2;
    Constants::ItemId itemid = Constants::ItemId::MetalBarrell;

    static constexpr float lightFadePerStep = 0.3f;

    void Crushing();

protected:
    void awake() override;
    void fixedUpdate() override;

private:
    engine::Routine breakLater();
    bool isBroken() const;
};
