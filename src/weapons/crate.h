#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/scene_io/Prefab.h"

// A damageable prop of the weapon set: "Damage" wears its hit points down, and at the first
// per-frame check with none left it is replaced by `spawnobject` (its debris) and pushes what
// lies within `radius` away.
class crate : public engine::Behaviour {
public:
    float hitpoints = 100;
    engine::AssetRef<engine::Prefab> spawnobject;
    float radius = 3;
    float power = 100;

    static constexpr float upwardsModifier = 3;

    void Damage(float damage);
    bool broken() const { return broken_; }

protected:
    void update() override;
    // What breaking adds beyond the debris and the push; the explosive barrel adds its blast.
    virtual void breakExtras() {}

private:
    bool broken_ = false;
};
