#pragma once
#include <vector>

#include "core/Constants.h"
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

// A breakable prop, and every thrown bottle: at the break it hides its intact parts, scatters
// its fragments, shows its effect, leaves the item list and counts for the wave when the
// player broke it. One that lands on the "Ground" breaks too and uses up one of the level's
// landed bottles. The break is final.
class destruction : public engine::Behaviour {
public:
    bool isThrowerBottle = false;
    engine::Ref<engine::Animator> thowerAnimator;
    std::vector<engine::ObjectRef> Chunks;
    std::vector<engine::ObjectRef> HidingObjs;
    int Health = 100;             // not read
    float ExplosionForce = 200;
    float ChunksRotation = 20;
    float strength = 5;           // not read
    bool BreakByClick = false;    // not read
    bool DestroyAftertime = true;
    float time = 15;              // not read: the removal delay is always 2 seconds
    engine::ObjectRef FX;
    bool AutoDestroy = false;
    float AutoDestTime = 2;
    Constants::ItemId itemsId = Constants::ItemId::bottle;
    bool isManThrwoing = false;   // not read

    static constexpr float removalDelay = 2;

    void Crushing(bool isHitByPlayer);
    bool isBroken() const { return broken_; }

protected:
    void awake() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine breakLater();

    bool broken_ = false;
};
