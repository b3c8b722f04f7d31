#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/anim/AnimationClip.h"
#include "weapons/WeaponEffects.h"

namespace engine {
class Animation;
}
class raycastfire;

// The quick-melee attachment: on "melee" it plays the strike and, `firedelay` later, casts the
// shot resolver's short melee ray.
class meleeWeapon : public engine::Behaviour {
public:
    weapon_fx::SoundClip attackSound;
    weapon_fx::SoundSource myAudioSource;
    engine::AssetRef<engine::AnimationClip> attackAnim;
    engine::ObjectRef rayfirer;
    float firedelay = 0.2f;

    void melee();

protected:
    void awake() override;

private:
    engine::Routine strike();

    engine::Ref<raycastfire> weaponfirer;
    engine::Ref<engine::Animation> myanimation;
};
