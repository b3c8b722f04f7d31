#include "camera/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "camera/SmoothDamp.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/InputState.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/player/PlayerBody.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/kit/player/SightsAim.h"
#include "platform/kit/player/ViewAnimOffsets.h"
#include "platform/kit/player/WeaponSway.h"
#include "platform/kit/player/WorldShifter.h"
#include "platform/physics/Collider.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

using engine::Quat;
using engine::Vec3;

namespace {

Quat viewRotation(float pitchUp, float yaw) { return engine::eulerDegrees({-pitchUp, yaw, 0}); }

// Lands exactly on `to` when it is within maxStep. From 0 to 0.075 in steps of 0.016 it gives
// 0.016, 0.032, 0.048, 0.064 and then 0.075.
float toward(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void CameraControl::start() {
    myTransform = &transform();
    mainCameraTransform = &transform();
    pivot_ = transform().parent();
    ready_ = findParts();
    if (!ready_) return;
    offsetAmt = offset;
    currentDistance = 0;
    zoomDistance = 0;
    // The view starts where the body is, at its eye height, rather than easing in from afar.
    tempLerpPos = playerObjTransform->position();
    dampOrg = playerMotor->eyeHeightTarget();
}

// PlayerVitals has to be found first, because it names the weapon holder searched next.
// WorldShifter and PlayerBody may be absent without failing the check, since the code that uses
// them tests for null.
bool CameraControl::findParts() {
    engine::GameObject* player = playerObj.get();
    if (!player) {
        engine::Log::error("CameraControl on '" + gameObject().name() + "': no playerObj");
        return false;
    }
    playerObjTransform = &player->transform();
    playerVitals.reset(player->getComponent<engine::kit::PlayerVitals>());
    playerMotor.reset(player->getComponent<engine::kit::PlayerMotor>());
    sightsAim.reset(player->getComponent<engine::kit::SightsAim>());
    InputComponent.reset(player->getComponent<engine::kit::InputState>());
    worldShifter.reset(player->getComponent<engine::kit::WorldShifter>());
    if (playerVitals) weaponObj = playerVitals->weaponObj;
    if (engine::GameObject* holder = weaponObj.get()) {
        weaponSway.reset(holder->getComponent<engine::kit::WeaponSway>());
        weaponRack.reset(holder->getComponent<engine::kit::WeaponRack>());
    }
    if (pivot_) {
        MouseLookComponent.reset(pivot_->gameObject().getComponent<engine::kit::LookSmoother>());
        viewAnimOffsets.reset(pivot_->gameObject().getComponent<engine::kit::ViewAnimOffsets>());
    }
    if (engine::GameObject* body = playerBodyObj.get(); body && !playerBody)
        playerBody.reset(body->getComponent<engine::kit::PlayerBody>());

    const char* missing = nullptr;
    if (!playerVitals) missing = "PlayerVitals on the player";
    else if (!playerMotor) missing = "PlayerMotor on the player";
    else if (!sightsAim) missing = "SightsAim on the player";
    else if (!InputComponent) missing = "InputState on the player";
    else if (!weaponSway) missing = "WeaponSway on the weapon holder";
    else if (!weaponRack) missing = "WeaponRack on the weapon holder";
    else if (!MouseLookComponent) missing = "LookSmoother on the camera's parent";
    else if (!viewAnimOffsets) missing = "ViewAnimOffsets on the camera's parent";
    if (missing) engine::Log::error("CameraControl on '" + gameObject().name() + "': no " + missing);
    return !missing;
}

void CameraControl::lateUpdate() {
    const engine::Time& clock = time();
    const float dt = clock.deltaTime();
    const float smoothDt = clock.smoothDeltaTime();
    const float now = clock.time();
    // A paused or zero-length frame leaves the view as it was. The timeScale test also protects
    // thirdPersonFrame, which divides by it.
    if (!ready_ || clock.timeScale() <= 0 || dt <= 0 || smoothDt <= 0 || now <= 0) return;
    if (!playerObjTransform || !playerObj || !playerMotor || !MouseLookComponent) return;
    // The kit's mover tells when it last teleported the player.
    movingTime = std::max(movingTime, static_cast<float>(playerMotor->teleportTime()));

    currentWeapon.reset(weaponRack ? weaponRack->currentWeapon() : nullptr);
    if (allowThirdPerson) cameraToggle(now, dt);
    scopeRule(now);
    follow(now, dt, smoothDt);
    if (thirdPersonActive) thirdPersonFrame(now, smoothDt);
    else firstPersonFrame(now, dt);
    landingDip(now, dt);
}

// One button has three uses. Pressing it in first person enters third person at once; a short tap
// in third person starts the switch back; holding it for over 0.2 seconds while not zoomed turns
// on the free orbit. tpPressState marks a press as already used, so letting go after entering
// third person does not switch straight back.
void CameraControl::cameraToggle(float now, float dt) {
    const engine::kit::InputState& in = *InputComponent;
    if (in.toggleCameraDown()) {
        tpPressTime = now;
        tpPressState = false;
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (!in.toggleCamera()) {
        // The tap limit is thirty frames of the current length: half a second at dt = 1/60.
        if (now - tpPressTime < 30 * dt && !tpPressState) {
            if (!thirdPersonActive) thirdPersonActive = true;
            else if (allowFirstPerson && !tpSwitching) tpSwitching = true;
        }
        rotating = false;
        // After an orbit without walking, placeThirdPerson keeps the yaw the player looked to. If
        // the player was walking, rotated stays set and the yaw goes back to the pivot's.
        if (idleRotating) rotated = false;
        tpPressState = true;
    } else if (now - tpPressTime > 0.2f && !playerVitals->zoomed) {
        rotating = true;
    }
}

// A weapon with imageZoom is aimed in first person, once readyTime has passed since the last
// weapon switch. tpScopeState records that the view was third person before, so ending the zoom
// restores it, while a view already in first person stays there.
void CameraControl::scopeRule(float now) {
    const engine::kit::KitWeapon* weapon = currentWeapon.get();
    if (!weapon || !weapon->imageZoom) {
        tpScopeState = false;
        return;
    }
    if (thirdPersonActive && playerVitals->zoomed &&
        weaponRack->lastSwitchTime() + weapon->readyTime < now) {
        thirdPersonActive = false;
        tpScopeState = true;
    }
    if (tpScopeState && !playerVitals->zoomed) {
        thirdPersonActive = true;
        tpScopeState = false;
    }
}

void CameraControl::follow(float now, float dt, float smoothDt) {
    const engine::Transform& body = *playerObjTransform;
    const engine::kit::PlayerMotor& motor = *playerMotor;
    targetPos = body.position();
    if (!thirdPersonActive) targetPos += body.right() * motor.leanPos();

    const engine::kit::WorldShifter* shifter = worldShifter.get();
    // Right after a world shift the smoothed point jumps to the body, or the view would glide
    // across the whole shift.
    if (shifter && now - shifter->lastShiftTime() < 0.1 * time().timeScale()) {
        tempLerpPos = body.position();
    } else if (now - movingTime < 0.75f) {
        // lerpSpeedAmt is a smoothing time, so smaller follows tighter. For 0.75 seconds after a
        // teleport it is zero, which smoothDamp raises to 0.0001, and the view sticks to the body.
        // It then grows by dt a frame, reaching a camSmoothSpeed of 0.075 after 0.075 seconds.
        lerpSpeedAmt = 0;
    } else {
        const engine::Transform* parent = body.parent();
        const bool hangsWell = playerVitals->bodyRootRemoved ? parent == nullptr : parent == motor.mainObject();
        lerpSpeedAmt = toward(lerpSpeedAmt, hangsWell ? camSmoothSpeed : 0.01f, dt);
    }
    tempLerpPos = smoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, smoothDt);
    dampOrg = smoothDamp(dampOrg, motor.eyeHeightTarget(), dampOrgVelocity_, motor.cameraDampTime, smoothDt);

    const bool zoomed = playerVitals->zoomed;
    // With offsetAmt.y at 0.35 the targets are +0.175 when crouched and moving, -0.245 when prone
    // and -0.105 when swimming zoomed. The eased result is applied in third person only.
    if (motor.crouched() && motor.moving()) stancePos = 0.5f * offsetAmt.y;
    else if (motor.prone()) stancePos = -0.7f * offsetAmt.y;
    else if (motor.swimming() && zoomed) stancePos = -0.3f * offsetAmt.y;
    else stancePos = 0;
    stancePosAmt += (stancePos - stancePosAmt) * std::min(1.0f, 4 * dt);

    if (thirdPersonActive) {
        camPos = tempLerpPos + body.up() * stancePosAmt;
    } else {
        const engine::Vec2 anim = viewAnimOffsets->cameraPos();
        const engine::Vec2 bob = sightsAim->cameraBobPos;
        camPos = tempLerpPos + body.right() * (anim.x * bob.x) + Vec3(0, 1, 0) * (dampOrg + anim.y * bob.y);
    }
}

void CameraControl::firstPersonFrame(float now, float dt) {
    engine::kit::LookSmoother& look = *MouseLookComponent;
    const engine::kit::SightsAim& aim = *sightsAim;
    const engine::kit::PlayerMotor& motor = *playerMotor;
    // First frame after third person: the orbit's angles become the look smoother's, so the view
    // keeps its direction. vertical already contains the recoil thirdPersonFrame added, so the
    // recoil is cleared as it passes into the pitch.
    if (tpState) {
        look.playerMovedTime = now;
        look.setEnabled(false);
        if (pivot_) pivot_->setRotation(viewRotation(vertical, horizontal));
        mainCameraTransform->setRotation(pivot_ ? pivot_->rotation() : viewRotation(vertical, horizontal));
        look.setEnabled(true);
        look.setYaw(horizontal);
        look.setPitch(vertical);
        look.horizontalDelta = 0;
        look.setRecoil(0, 0);
        look.rotationState = look.rotationStateX = look.rotationStateY = engine::quatIdentity();
        weaponSway->setEnabled(true);
        weaponSway->sideOffset = weaponSway->raiseOffset = 0;
        tpState = false;
    }
    if (pivot_) pivot_->setPosition(camPos);
    mainCameraTransform->setPosition(camPos);
    look.thirdPerson = false;

    const float scale = time().timeScale();
    returnSpeedAmt = time().timeSinceLevelLoad() < 1 ? 32 : viewUnderwater ? aim.rollReturnSpeedSwim : aim.rollReturnSpeed;
    // (1 - scale) is zero at normal speed, so sprinting then adds no roll from turning. At half
    // speed the factor is -500 times slowMoLookRoll, against -250 when walking above water.
    if (motor.sprinting()) {
        rollAmt = aim.strafeRollSprint;
        lookRollAmt = (1 - scale) * -1000 * aim.slowMoLookRoll;
    } else {
        rollAmt = aim.strafeRollWalk;
        if (viewUnderwater) lookRollAmt = aim.swimLookRoll * -100;
        else if (scale < 1) lookRollAmt = (1 - scale) * -500 * aim.slowMoLookRoll;
        else lookRollAmt = aim.lookRoll * -100;
    }

    engine::Transform& own = *myTransform;
    // This pull toward identity must precede the reading of the angles below. The lean and roll
    // terms are scaled by the same dt * returnSpeedAmt, so the two balance: a steady strafeInput
    // of 1 with rollAmt 2 alone settles near -2 degrees, and the return speed sets just how fast.
    own.setLocalRotation(glm::slerp(own.localRotation(), engine::quatIdentity(), std::min(1.0f, dt * returnSpeedAmt)));
    // Equals 1 for a frame of 1/75 second and 1.25 at 1/60, so the animation angles turn the view
    // equally far per second.
    deltaAmt = dt < 0 ? 0 : std::min(dt, 1.0f) * 75;
    const Vec3 e = mainCameraTransform->localEulerAngles();
    const Vec3 a = viewAnimOffsets->cameraAngles();
    const Vec3 b = aim.cameraBobAngles;
    const Vec3& c = CameraAnglesAnim;
    const float r = returnSpeedAmt;
    const float pitch = e.x - a.y * b.y * deltaAmt + deltaAmt * c.x;
    const float yaw = e.y - a.x * b.x * deltaAmt + deltaAmt * c.y;
    const float roll = e.z - a.z * b.z * deltaAmt + deltaAmt * c.z - 3 * motor.leanAmount() * dt * r -
                       motor.strafeInput() * rollAmt * dt * r - aim.gunSide * lookRollAmt * dt * r;
    own.setLocalEulerAngles({pitch, yaw, roll});
    tempCamAngles = own.localRotation();
}

void CameraControl::thirdPersonFrame(float now, float smoothDt) {
    engine::kit::LookSmoother& look = *MouseLookComponent;
    const engine::Transform& body = *playerObjTransform;
    // First third-person frame: the view starts close and eases outward. By default
    // smoothedDistance begins at 0.65 - 0.2 = 0.45, or 0.3 when sprinting, and heads for 0.65 * 10
    // = 6.5. Sway stays off until firstPersonFrame enables it again.
    if (!tpState) {
        look.playerMovedTime = now;
        if (pivot_) look.setYaw(pivot_->eulerAngles().y);
        camRotation = pivot_ ? pivot_->rotation() : mainCameraTransform->rotation();
        currentDistance = 0;
        smoothedDistance = tpModeSwitchZoomDist - (playerMotor->sprinting() ? 0.35f : 0.2f);
        zoomDistance = 0.65f * maxZoom;
        weaponSway->setEnabled(false);
        tpState = true;
    }
    if (engine::GameObject* holder = weaponObj.get()) holder->transform().setRotation(mainCameraTransform->rotation());
    look.thirdPerson = true;

    vertical = ClampAngle(look.pitch() + look.recoilY(), verticalMin, verticalMax);
    horizontal = ClampAngle(look.yaw(), -360, 360);
    smoothedDistance += (zoomDistance - smoothedDistance) * std::min(1.0f, 9 * smoothDt);
    targetPos2 = camPos + body.up() * offsetAmt.y * 1.25f;
    // The share of the remaining turn made this frame: 0.35 at 1/60 second and normal speed.
    // Dividing by timeScale raises it in slow motion.
    const float turn = std::min(1.0f, smoothDt * 0.35f * 60 / time().timeScale());
    camRotation = glm::slerp(camRotation, viewRotation(vertical, horizontal), turn);
    // Dividing the sideways part by the distance keeps the shoulder offset constant: 0.45 / 6.5,
    // times 6.5, is 0.45 again. At zero distance the previous direction is kept.
    if (smoothedDistance != 0)
        direction = camRotation * (-Vec3(0, 0, 1) - Vec3(1, 0, 0) * offsetAmt.x / smoothedDistance);

    // Return to first person: the offset slides to the centre at head height while the camera
    // closes in. Once smoothedDistance is under 0.65 + 0.2 = 0.85 the distances drop to zero and
    // thirdPersonActive ends; tpState stays true so that firstPersonFrame does the handover next
    // frame.
    if (tpSwitching) {
        const float ease = std::min(1.0f, 6 * smoothDt);
        offsetAmt.x += (0 - offsetAmt.x) * ease;
        offsetAmt.y += (fpZoomHeadHeight - offsetAmt.y) * ease;
        zoomDistance = tpModeSwitchZoomDist;
        currentDistance = smoothDamp(currentDistance, 0.0f, distanceVelocity, 0.075f, smoothDt);
        if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
            currentDistance = smoothedDistance = targetDistance = zoomDistance = 0;
            if (playerBody) playerBody->thirdPersonSwitchTime = now;
            targetPos2 = camPos + body.up() * offsetAmt.y * 0.5f * playerMotor->capsuleHeight();
            thirdPersonActive = false;
            tpSwitching = false;
        }
    } else {
        // The correction is added to smoothedDistance. With that settled at 6.5 and a hit at 3,
        // the target is 3 - 6.5 - 0.5 = -4, a final distance of 2.5. The cap brings
        // currentDistance to -3.5 or lower in the same frame, so the camera is at once no farther
        // than the hit and eases over the last half unit.
        targetDistance = AdjustLineOfSight(targetPos2, direction);
        currentDistance = std::min(smoothDamp(currentDistance, targetDistance, dampVelocity, 0.15f, smoothDt),
                                   targetDistance + 0.5f);
        const float ease = std::min(1.0f, 6 * smoothDt);
        offsetAmt += (offset - offsetAmt) * ease;
        thirdPersonZoom(now);
    }
    placeThirdPerson();
    if (!playerMotor->moving()) sightsAim->gunSide = sightsAim->gunRaise = 0;
}

void CameraControl::thirdPersonZoom(float now) {
    const engine::kit::KitWeapon* weapon = currentWeapon.get();
    // The distance is stored once, on zooming in, because later frames overwrite zoomDistance: 6.5
    // becomes 1.45 and returns to 6.5 afterwards.
    if (playerVitals->zoomed) {
        if (!zoomState) {
            previousZoomDist = zoomDistance;
            zoomState = true;
        }
        if (weapon && weaponRack->lastSwitchTime() + weapon->readyTime < now) zoomDistance = minZoom;
    } else if (zoomState) {
        zoomDistance = previousZoomDist;
        zoomState = false;
    }
    if (rotating && !playerVitals->zoomed)
        if (engine::Input* devices = runtime().services().find<engine::Input>(); devices && devices->hasInput("Mouse Scroll Wheel"))
            zoomDistance = std::clamp(zoomDistance - 5 * devices->getAxis("Mouse Scroll Wheel"), minZoom, maxZoom);
}

bool CameraControl::playerActive(float now) const {
    (void)now;
    const engine::kit::InputState& in = *InputComponent;
    return playerMotor->moving() || in.fire() || in.grenade() || in.melee() || constantLooking || playerVitals->zoomed;
}

// Uses one of two arrangements. While the player acts, the camera rests at the pivot's origin and
// the pivot is turned and placed. When idle or orbiting, the camera itself is placed in world
// space and the pivot keeps its facing. angleState tells which is in force, so the change-over
// steps run once.
void CameraControl::placeThirdPerson() {
    engine::kit::LookSmoother& look = *MouseLookComponent;
    const Vec3 placed = camPos + direction * (currentDistance + smoothedDistance) + playerObjTransform->up() * offsetAmt.y;
    if (!rotating && playerActive(time().time())) {
        if (!angleState) {
            if (rotated && pivot_) {
                look.setYaw(pivot_->eulerAngles().y);
                rotated = false;
            }
            mainCameraTransform->setLocalPosition(Vec3(0));
            mainCameraTransform->setLocalRotation(engine::quatIdentity());
            angleState = true;
        }
        idleRotating = false;
        look.idleOrbit = false;
        if (pivot_) {
            pivot_->setRotation(camRotation);
            pivot_->setPosition(placed);
        }
        return;
    }
    if (angleState) {
        if (pivot_) pivot_->setRotation(mainCameraTransform->rotation());
        angleState = false;
    }
    const engine::kit::InputState& in = *InputComponent;
    if (rotating && glm::length(in.move()) > 0.1f) {
        rotated = true;
        idleRotating = false;
    } else {
        idleRotating = true;
    }
    look.idleOrbit = true;
    mainCameraTransform->setRotation(camRotation);
    mainCameraTransform->setPosition(placed);
}

float CameraControl::AdjustLineOfSight(const Vec3& target, const Vec3& along) {
    const float length = glm::length(along);
    if (length <= 0 || zoomDistance <= 0) return 0;
    const auto hit = engine::PhysicsWorld::of(runtime()).sphereCast(target, sphereSizeTpCol, along / length, zoomDistance,
                                                                    static_cast<engine::LayerMask>(clipMask),
                                                                    engine::QueryTriggers::Ignore);
    if (!hit) return 0;
    const engine::GameObject* object = hit->gameObject();
    if (object && (object->compareTag("Usable") || object->compareTag("NoHitMark"))) return 0;
    return hit->distance - zoomDistance + rayTestPadding;
}

void CameraControl::landingDip(float now, float dt) {
    const engine::kit::PlayerMotor& motor = *playerMotor;
    // Being on the ground starts one dip. landState blocks the next until the player is off the
    // ground with landTime already past, so a hop that ends sooner gives no second dip.
    if (motor.fallingDistance() < 1.25f && !motor.jumping()) {
        if (!landState) {
            landStartTime = now;
            landState = true;
        }
    } else if (landStartTime + landTime < now) {
        landState = false;
    }
    if (now < landStartTime + landTime) {
        // Down for the first half, up for the second: with landAmt 1 and landTime 0.35 the lowest
        // point is about -0.175, making gunDown about -0.05, or -0.0175 when zoomed. The reset to
        // zero removes what uneven frames leave over.
        const float step = landAmt * std::min(dt, 0.1f);
        if (now < landStartTime + landTime / 2) landValue -= step;
        else landValue += step;
    } else {
        landValue = 0;
    }
    gunDown = landValue * (playerVitals->zoomed ? 0.1f : 0.3f);
    sightsAim->jumpDip = now - movingTime >= 0.75f ? gunDown : 0;
}

STEADY_REGISTER(CameraControl) {
    r.field("gun", &CameraControl::gun)
        .field("playerObj", &CameraControl::playerObj)
        .field("playerBodyObj", &CameraControl::playerBodyObj)
        .field("playerBody", &CameraControl::playerBody)
        .field("constantLooking", &CameraControl::constantLooking)
        .field("returnSpeedAmt", &CameraControl::returnSpeedAmt)
        .field("landTime", &CameraControl::landTime)
        .field("landAmt", &CameraControl::landAmt)
        .field("allowThirdPerson", &CameraControl::allowThirdPerson)
        .field("allowFirstPerson", &CameraControl::allowFirstPerson)
        .field("camSmoothSpeed", &CameraControl::camSmoothSpeed)
        .field("offset", &CameraControl::offset)
        .field("minZoom", &CameraControl::minZoom)
        .field("maxZoom", &CameraControl::maxZoom)
        .field("verticalMin", &CameraControl::verticalMin)
        .field("verticalMax", &CameraControl::verticalMax)
        .field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol)
        .field("rayTestPadding", &CameraControl::rayTestPadding)
        .field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight)
        .field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist)
        .field("viewUnderwater", &CameraControl::viewUnderwater)
        .field("clipMask", &CameraControl::clipMask);
}
