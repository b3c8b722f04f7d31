#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/anim/AnimationClip.h"
#include "platform/scene_io/Prefab.h"
#include "weapons/WeaponEffects.h"

namespace engine {
class Animation;
}
class weaponselector;

// The grenade attachment every weapon calls up: it takes a grenade from the inventory, plays
// the throw and releases a copy of `projectile` after `ejectdelay`, pushed forward and a
// quarter as much upward.
class thrower : public engine::Behaviour {
public:
    float throwforce = 200;
    float ejectdelay = 1;
    engine::AssetRef<engine::Prefab> projectile;
    weapon_fx::SoundClip throwSound;
    weapon_fx::SoundSource myAudioSource;
    engine::AssetRef<engine::AnimationClip> throwAnim;
    engine::ObjectRef player;

    void throwstuff();

protected:
    void awake() override;

private:
    engine::Routine release(float delay);

    engine::Ref<weaponselector> inventory;
    engine::Ref<engine::Animation> myanimation;
};
