#pragma once
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/anim/AnimationClip.h"
#include "platform/scene_io/Prefab.h"
#include "weapons/WeaponEffects.h"

namespace engine {
class Animation;
class Camera;
class Input;
}

class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;

// What every firearm of the weapon set shares: poses and field-of-view blends, the hip, aim,
// run and retract stances, grenade spacing and quick melee, muzzle flash, casings, the dry
// click, the crosshair, the reserve kept with the inventory and the answers to `doNormal`,
// `doRetract` and `pickAmmo`. Each firearm says how it shoots and reloads; the animation
// component on the weapon object paces it: nothing fires while one of its clips plays.
//
// Every class registers only the fields it has, so its scene data reads as its own.
class firearm : public engine::Behaviour {
public:
    using Clip = engine::AssetRef<engine::AnimationClip>;
    using Template = engine::AssetRef<engine::Prefab>;

    engine::Vec3 normalposition{0};
    engine::Vec3 aimposition{0};
    engine::Vec3 retractPos{0};
    float aimFOV = 45;
    float normalFOV = 65;
    float weaponnormalFOV = 32;
    float weaponaimFOV = 20;
    float speed = 2;
    weapon_fx::SoundSource myAudioSource;
    weapon_fx::SoundSource fireAudioSource;
    weapon_fx::SoundClip emptySound, fireSound, readySound, reloadSound;
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500;
    float damage = 50;
    float range = 100;
    Clip fireAnim;
    float fireAnimSpeed = 1.1f;
    Clip reloadAnim, readyAnim, hideAnim;
    Template shell;
    engine::ObjectRef shellPos;
    float shellejectdelay = 0;
    int ammo = 200;
    int currentammo = 20;
    int clipSize = 20;
    engine::ObjectRef muzzlesmoke;
    engine::ObjectRef muzzle;
    engine::ObjectRef meleeweapon;
    engine::Ref<engine::Camera> weaponcamera;
    engine::ObjectRef recoilCamera;
    float runXrotation = 20;
    float runYrotation = 0;
    engine::Vec3 runposition{0};
    engine::ObjectRef grenadethrower;
    engine::ObjectRef rayfirer;
    engine::ObjectRef player;

    void doNormal() { onstart(); }
    virtual void doRetract();
    void pickAmmo(int inventoryAmmo);

    // What a player would see of the weapon's state.
    bool reloading() const { return isreloading; }
    bool retracted() const { return retract; }
    bool mayFire() const { return canfire; }
    bool mayAim() const { return canaim; }
    float nextRecoil() const { return recoil; }
    float mainFovTarget() const { return nextField; }
    bool animating() const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // The class's own parts of the shared design.
    virtual void fire() = 0;
    virtual void reload() = 0;
    virtual bool reloadButtonWorks() const { return true; }
    virtual bool attachmentsNeedCanFire() const { return false; }
    virtual bool crosshairWhileAiming() const { return false; }
    virtual bool aimSetsSpread() const { return true; }
    virtual bool usesResolver() const { return true; }
    virtual bool dryClickHeld() const { return fireActive(); }
    virtual bool readyShowsCrosshair() const { return true; }
    virtual void readyExtras() {}
    virtual void afterRotation() {}

    void onstart();
    engine::Routine flashthemuzzle(engine::ObjectRef flash, engine::ObjectRef smoke);
    engine::Routine ejectshell(float waitTime, engine::ObjectRef at);
    engine::Routine setMelee();
    engine::Routine setThrowGrenade();
    // The bolt-action rifles' shot: the shot clip, then, with rounds left, the bolt worked and
    // a case ejected. No second shot while `cycle` runs, which covers the moment between the
    // sped-up shot clip ending and the cycle's wait for its full length.
    void fireBoltAction(engine::RoutineHandle& cycle, const weapon_fx::SoundClip& boltSound, const Clip& boltAnim);

    // Helpers the classes' steps are written in.
    bool fireActive() const;
    bool aimActive() const;
    bool buttonHeld(std::string_view name) const;
    void playAnim(const Clip& clip, float playbackSpeed = 1);
    static float lengthOf(const Clip& clip);
    void kickBack(float from, float to);
    void kickView();
    void playShot(const weapon_fx::SoundSource& source, float pitchSpread);
    void beginReload();
    void endReload();
    void refillMagazine();
    void insertCartridge();
    void reportReserve();

private:
    engine::Routine boltActionCycle(const weapon_fx::SoundClip& boltSound, const Clip& boltAnim);

protected:

    float recoil = 0;
    float nextField = 0;
    float weaponnextfield = 0;
    engine::Vec3 wantedrotation{0};
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    bool isreloading = false;
    engine::Ref<raycastfire> weaponfirer;
    engine::Ref<playercontroller> playercontrol;
    engine::Ref<weaponselector> inventory;
    engine::Ref<camerarotate> cameracontroller;
    engine::Ref<engine::Animation> myanimation;

private:
    void copyToResolver();
    void blendFields(float dt);
    void attachments();
    void stance(float dt);
    void emptyMagazine();
    void crosshairAndFire();
    void setFields(float main, float weapon);
    engine::Camera* mainCamera();

    const engine::Input* input_ = nullptr;
    engine::Ref<engine::Camera> mainCamera_;
};
