#include "platform/kit/player/SightsAim.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/kit/player/ViewAnimOffsets.h"
#include "platform/render/Camera.h"

namespace engine::kit {

bool SightsAim::reloading() const {
    const KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
    return weapon && weapon->isReloading();
}

// Takes the weapon's present shot time as already seen, so that the first frame does not kick for
// it.
void SightsAim::start() {
    if (GameObject* holder = weaponHolder.get()) rest_ = holder->transform().localPosition();
    if (Camera* view = camera.get()) normalFov_ = view->fieldOfView;
    if (const KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr) lastShot_ = weapon->shotStartTime();
}

void SightsAim::lateUpdate() {
    const float dt = time().deltaTime();
    if (dt <= 0) return;
    followShots();
    placeWeapon(dt);
}

// A shot is noticed by a changed start time, so one shot kicks once however many frames it lasts.
void SightsAim::followShots() {
    KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
    if (!weapon || weapon->shotStartTime() == lastShot_) return;
    lastShot_ = weapon->shotStartTime();
    // Past half the aim blend the recoil and the kick are halved: a kickBack of 0.04 becomes 0.02.
    const float steady = aimBlend_ > 0.5f ? 0.5f : 1.0f;
    if (LookSmoother* smoother = look.get())
        smoother->kick(weapon->recoil * steady, random().range(-0.3f, 0.3f) * weapon->recoil * steady);
    kick_ = kickBack * steady;
}

void SightsAim::placeWeapon(float dt) {
    const bool aiming = vitals && vitals->zoomed;
    const float step = aimSpeed * dt;
    // At aimSpeed 10 the full way takes 0.1 s, and releasing the aim midway turns back from where
    // the blend stands.
    aimBlend_ = std::clamp(aimBlend_ + (aiming ? step : -step), 0.0f, 1.0f);
    // The cap makes a frame longer than 1/12 s end the kick at zero instead of overshooting to the
    // other side.
    kick_ -= kick_ * std::min(1.0f, 12 * dt);

    // The gun leads a turn a little: side from the turn rate, raise from the pitch rate.
    if (const LookSmoother* smoother = look.get()) {
        const float turnRate = smoother->horizontalDelta / dt;
        const float pitchRate = (smoother->pitch() - lastPitch_) / dt;
        lastPitch_ = smoother->pitch();
        const float blend = std::min(1.0f, 10 * dt);
        // The target reaches its limit of 3 at a turn rate of 300 per second; easing starts from
        // whatever value gunSide holds.
        gunSide += (std::clamp(turnRate * 0.01f, -3.0f, 3.0f) - gunSide) * blend;
        gunRaise += (std::clamp(pitchRate * 0.01f, -3.0f, 3.0f) - gunRaise) * blend;
    }

    if (GameObject* holder = weaponHolder.get()) {
        Vec2 bob{0};
        // Full aim leaves a fifth of the bob, so the default 0.6 falls to 0.12.
        if (const ViewAnimOffsets* anim = viewAnim.get()) bob = anim->cameraPos() * weaponBob * (1 - 0.8f * aimBlend_);
        // The lead fades out completely at full aim; from the hip, a gunSide of 3 moves the gun
        // 0.012.
        const float lead = 0.004f * (1 - aimBlend_);
        holder->transform().setLocalPosition(rest_ + aimPosition * aimBlend_ + Vec3(bob.x - gunSide * lead, bob.y + jumpDip - gunRaise * lead, -kick_));
    }
    if (Camera* view = camera.get()) {
        const KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
        const float zoomed = weapon && weapon->imageZoom ? scopeFov : aimFov;
        // Halfway from 60 to an aimFov of 45 gives 52.5.
        view->fieldOfView = normalFov_ + (zoomed - normalFov_) * aimBlend_;
    }
}

STEADY_REGISTER(SightsAim) {
    r.field("vitals", &SightsAim::vitals)
        .field("motor", &SightsAim::motor)
        .field("look", &SightsAim::look)
        .field("viewAnim", &SightsAim::viewAnim)
        .field("rack", &SightsAim::rack)
        .field("weaponHolder", &SightsAim::weaponHolder)
        .field("camera", &SightsAim::camera)
        .field("aimPosition", &SightsAim::aimPosition)
        .field("aimSpeed", &SightsAim::aimSpeed)
        .field("aimFov", &SightsAim::aimFov)
        .field("scopeFov", &SightsAim::scopeFov)
        .field("cameraBobPos", &SightsAim::cameraBobPos)
        .field("cameraBobAngles", &SightsAim::cameraBobAngles)
        .field("strafeRollSprint", &SightsAim::strafeRollSprint)
        .field("strafeRollWalk", &SightsAim::strafeRollWalk)
        .field("lookRoll", &SightsAim::lookRoll)
        .field("slowMoLookRoll", &SightsAim::slowMoLookRoll)
        .field("swimLookRoll", &SightsAim::swimLookRoll)
        .field("rollReturnSpeed", &SightsAim::rollReturnSpeed)
        .field("rollReturnSpeedSwim", &SightsAim::rollReturnSpeedSwim)
        .field("weaponBob", &SightsAim::weaponBob)
        .field("kickBack", &SightsAim::kickBack);
}

}  // namespace engine::kit
