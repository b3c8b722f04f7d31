#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "weapons/WeaponEffects.h"

// A spent casing: turned at random about its vertical axis when it appears, it clatters on
// each contact while its source is silent and is gone after `waitTime`.
class shell : public engine::Behaviour {
public:
    float waitTime = 2;
    std::vector<weapon_fx::SoundClip> shellsounds;
    weapon_fx::SoundSource audioSource;  // the casing's own source; the one on its object when unset

protected:
    void awake() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};
