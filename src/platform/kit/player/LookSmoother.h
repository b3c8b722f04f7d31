#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {

class InputState;

// Turns the view pivot it sits on from the input state's look values: yaw about the world's up
// axis, pitch (positive looks up) between `minPitch` and `maxPitch`, with a short smoothing and
// the weapons' recoil on top, which wears off by itself.
//
// On-screen look: the drag area hands over its pointer movement through `setPointerData` (one
// tenth of the pixels); in a frame where look is allowed that becomes the input state's look.
// Every look value is consumed by the frame that turns the view. The turn is look ×
// `sensitivity` × the time scale, so a paused game does not turn.
//
// In third person the camera places the pivot itself; the smoother then only keeps the angles.
class LookSmoother : public Behaviour {
public:
    Ref<InputState> input;
    ObjectRef playerObj;  // the look starts facing where the player's body faces
    float sensitivity = 1.75f;
    bool invertLook = false;  // the saved "InvertLook" setting: up on the stick or mouse looks down
    bool onScreenLook = true;
    bool lookAllowed = false;
    float minPitch = -85;
    float maxPitch = 85;
    float smoothTime = 0.03f;      // seconds; 0 turns at once
    float recoilRecovery = 6;      // the kick wears off at this rate, per second
    // Written by the camera.
    float playerMovedTime = 0;
    float horizontalDelta = 0;     // yaw turned in the latest frame
    bool thirdPerson = false;
    bool idleOrbit = false;
    Quat rotationState{1, 0, 0, 0};
    Quat rotationStateX{1, 0, 0, 0};
    Quat rotationStateY{1, 0, 0, 0};

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Where the smoothing is heading: every look value so far, applied.
    float targetYaw() const { return targetYaw_; }
    float targetPitch() const { return targetPitch_; }
    void setYaw(float degrees);
    void setPitch(float degrees);
    float recoilX() const { return recoilX_; }
    float recoilY() const { return recoilY_; }  // the vertical recoil, added to the pitch
    void setRecoil(float horizontal, float vertical);
    void kick(float vertical, float horizontal);

    float pointerX() const { return pointer_.x; }
    float pointerY() const { return pointer_.y; }
    // The pointer's movement in pixels since the previous frame.
    void setPointerData(const Vec2& delta);
    // 0.5 + 2.5 × the saved "Sensitivity" (0.5 when none is saved).
    void UpdateSensitivity();

protected:
    void start() override;
    void update() override;

private:
    Vec2 pointer_{0};
    float yaw_ = 0;
    float pitch_ = 0;
    float targetYaw_ = 0;
    float targetPitch_ = 0;
    float recoilX_ = 0;
    float recoilY_ = 0;
};

}  // namespace engine::kit
