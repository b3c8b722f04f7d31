/*
 * Holds the shovel's settings, which are registered by name, and the state its per-frame update
 * works from. The private component references are looked up from the public object references at
 * run time and may be empty, so each use has to test them.
 */
#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/anim/AnimationClip.h"
#include "weapons/WeaponEffects.h"

namespace engine {
class Animation;
class Camera;
class Input;
}
class playercontroller;
class raycastfire;
class weaponselector;

// The entrenching shovel, a weapon of its own: no ammunition, never aims, and "Fire1" swings
// it with a clip and sound picked at random, the melee ray following 0.3 s into the swing. It
// swings while the player runs.
class shovel : public engine::Behaviour {
public:
    using Clip = engine::AssetRef<engine::AnimationClip>;

    engine::Vec3 normalposition{0};
    // Units per second between the rest and running positions; the rotation blend uses three times
    // this rate.
    float speed = 2;
    engine::ObjectRef player;
    weapon_fx::SoundSource myAudioSource, fireAudioSource;
    std::vector<weapon_fx::SoundClip> fireSounds;
    weapon_fx::SoundClip readySound;
    std::vector<Clip> fireAnims;
    float normalFOV = 65;
    float weaponnormalFOV = 32;
    float inaccuracy = 0.02f;
    float force = 500;
    float damage = 50;
    float range = 2;
    Clip readyAnim, hideAnim;
    // Where the shovel moves while an attachment is out, in the parent's space like the other two
    // positions.
    engine::Vec3 retractPos{0};
    engine::ObjectRef rayfirer;
    engine::ObjectRef grenadethrower;
    float runXrotation = 20;
    float runYrotation = 0;
    engine::Vec3 runposition{0};
    engine::ObjectRef meleeweapon;
    engine::Ref<engine::Camera> weaponcamera;

    static constexpr float swingToRay = 0.3f;

    void doNormal();
    void doRetract();

    bool retracted() const { return retract; }
    bool swinging() const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void onstart();
    void swing();
    bool held(const char* name) const;
    engine::Routine strike();
    engine::Routine setMelee();
    engine::Routine setThrowGrenade();

    // Raised by the grenade and melee routines; update derives canfire from it each frame.
    bool retract = false;
    bool canfire = true;
    engine::Vec3 wantedrotation{0};
    engine::Ref<raycastfire> weaponfirer;
    engine::Ref<weaponselector> inventory;
    engine::Ref<playercontroller> playercontrol;
    engine::Ref<engine::Animation> myanimation;
    engine::Ref<engine::Camera> mainCamera_;
    // Fetched again at the start of each update; null when there is no input service.
    const engine::Input* input_ = nullptr;
};
