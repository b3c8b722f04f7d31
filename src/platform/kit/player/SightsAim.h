#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

namespace engine::kit {

class LookSmoother;
class PlayerMotor;
class PlayerVitals;
class ViewAnimOffsets;
class WeaponRack;

// Where the weapon sits and how the view moves with it. The weapon holder rests where the scene
// put it and moves by `aimPosition` to the sights while the player aims (the camera's field of
// view narrows to `aimFov`, or to `scopeFov` for a scoped weapon), bobs with the walking cycle,
// dips on landing (the camera's `jumpDip`) and kicks back on a shot, while the view takes the
// weapon's recoil. The bob and roll amounts are the camera's to read.
class SightsAim : public Behaviour {
public:
    Ref<PlayerVitals> vitals;
    Ref<PlayerMotor> motor;
    Ref<LookSmoother> look;
    Ref<ViewAnimOffsets> viewAnim;
    Ref<WeaponRack> rack;
    ObjectRef weaponHolder;
    Ref<Camera> camera;
    Vec3 aimPosition{-0.2f, 0.12f, -0.12f};
    float aimSpeed = 10;  // aim blend per second
    float aimFov = 45;
    float scopeFov = 22;
    Vec2 cameraBobPos{1, 1};
    Vec3 cameraBobAngles{0.04f, 0.04f, 0.03f};
    float strafeRollSprint = 1.2f;
    float strafeRollWalk = 0.8f;
    float lookRoll = 0.01f;
    float slowMoLookRoll = 0.01f;
    float swimLookRoll = 0.01f;
    float rollReturnSpeed = 4;
    float rollReturnSpeedSwim = 2;
    float weaponBob = 0.6f;
    float kickBack = 0.04f;  // metres the weapon comes back per shot
    // Written by the camera, and by this component from the turn and the pitch.
    float gunSide = 0;
    float gunRaise = 0;
    float jumpDip = 0;

    bool reloading() const;
    float aimBlend() const { return aimBlend_; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    void followShots();
    void placeWeapon(float dt);

    Vec3 rest_{0};
    float normalFov_ = 60;
    float aimBlend_ = 0;
    float kick_ = 0;
    float lastPitch_ = 0;
    double lastShot_ = 0;
};

}  // namespace engine::kit
