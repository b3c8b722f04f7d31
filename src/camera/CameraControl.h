#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {
class InputState;
class KitWeapon;
class LookSmoother;
class PlayerBody;
class PlayerMotor;
class PlayerVitals;
class SightsAim;
class ViewAnimOffsets;
class WeaponRack;
class WeaponSway;
class WorldShifter;
}  // namespace engine::kit

// Places and turns the player's view every frame. It sits on the main camera, whose parent (the
// view pivot) carries the look smoother and the view-animation offsets. First person: the view
// follows the body with smoothing at the motor's eye height, bobs, rolls with strafing, leaning
// and turning, and dips the weapon after a landing. Third person (when the scene allows it and
// the camera toggle is given): an orbit behind the shoulder that keeps clear of walls by a
// sphere cast, with a free orbit while the toggle is held.
class CameraControl : public engine::Behaviour {
public:
    engine::ObjectRef gun;
    engine::ObjectRef playerObj;
    engine::ObjectRef weaponObj;
    engine::Transform* myTransform = nullptr;
    engine::Ref<engine::kit::PlayerMotor> playerMotor;
    engine::Ref<engine::kit::SightsAim> sightsAim;
    engine::Ref<engine::kit::LookSmoother> MouseLookComponent;
    engine::Ref<engine::kit::WorldShifter> worldShifter;
    engine::Ref<engine::kit::PlayerVitals> playerVitals;
    engine::Ref<engine::kit::InputState> InputComponent;
    engine::Ref<engine::kit::WeaponSway> weaponSway;
    engine::Ref<engine::kit::ViewAnimOffsets> viewAnimOffsets;
    engine::Ref<engine::kit::WeaponRack> weaponRack;
    engine::Ref<engine::kit::KitWeapon> currentWeapon;
    engine::ObjectRef playerBodyObj;
    engine::Ref<engine::kit::PlayerBody> playerBody;
    bool constantLooking = false;
    engine::Vec3 CameraAnglesAnim{0};
    engine::Quat tempCamAngles{1, 0, 0, 0};
    float deltaAmt = 0;
    float returnSpeedAmt = 4;
    bool landState = false;
    float landStartTime = 0;
    float landTime = 0.35f;
    float landAmt = 1;
    float landValue = 0;
    float gunDown = 0;
    bool allowThirdPerson = true;
    bool allowFirstPerson = true;
    bool thirdPersonActive = false;
    engine::Vec3 dampVel{0};
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0;
    engine::Transform* playerObjTransform = nullptr;
    engine::Transform* mainCameraTransform = nullptr;
    float movingTime = 0;
    engine::Vec3 targetPos{1, 1, 1};
    engine::Vec3 targetPos2{0};
    engine::Vec3 camPos{0};
    engine::Vec3 tempLerpPos{1, 1, 1};
    float rollAmt = 0;
    float lookRollAmt = 0;
    engine::Vec2 offset{0.45f, 0.35f};
    engine::Vec2 offsetAmt{0};
    float minZoom = 1.45f;
    float maxZoom = 10;
    float vertical = 0;
    float horizontal = 0;
    float verticalMin = -25;
    float verticalMax = 85;
    bool angleState = false;
    bool tpState = false;
    float tpPressTime = 0;
    bool tpPressState = true;
    bool rotating = false;
    bool idleRotating = false;
    bool rotated = false;
    float zoomDistance = 0;
    float previousZoomDist = 0;
    bool zoomState = false;
    float sphereSizeTpCol = 0.3f;
    float rayTestPadding = -0.5f;
    float smoothedDistance = 0;
    float targetDistance = 0;
    float currentDistance = 0;
    engine::Vec3 direction{0, 0, -1};
    engine::Quat camRotation{1, 0, 0, 0};
    bool tpSwitching = false;
    bool tpScopeState = false;
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    float distanceVelocity = 0;
    float dampVelocity = 0;
    float dampOrg = 0;
    float stancePos = 0;
    float stancePosAmt = 0;
    bool viewUnderwater = false;
    int clipMask = ~(1 << 2);  // every layer but the player's own

    // The remainder of `angle` by 360 (keeping its sign), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

protected:
    void start() override;
    void lateUpdate() override;
    // The third-person collision correction: 0 when the sphere cast from `target` along
    // `direction` meets nothing within `zoomDistance` (or a "Usable" or "NoHitMark" object),
    // else how much nearer the camera must come (negative).
    float AdjustLineOfSight(const engine::Vec3& target, const engine::Vec3& direction);

private:
    bool findParts();
    void cameraToggle(float now, float dt);
    void scopeRule(float now);
    void follow(float now, float dt, float smoothDt);
    void firstPersonFrame(float now, float dt);
    void thirdPersonFrame(float now, float smoothDt);
    void thirdPersonZoom(float now);
    void placeThirdPerson();
    void landingDip(float now, float dt);
    bool playerActive(float now) const;

    engine::Transform* pivot_ = nullptr;
    float dampOrgVelocity_ = 0;
    bool ready_ = false;
};
