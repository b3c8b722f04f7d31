#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::kit {

// What the player asks for this frame, whatever the device: the on-screen controls, the mouse
// and keyboard and a game controller all write here, and the motor, the look smoother, the
// camera and the weapons read only this. "Held" values last until their writer clears them;
// "pressed" values are raised for a moment by their writer (a frame, or a timed clear).
//
// Move is the wish to walk: X to the right, Y forward; the motor caps its length at 1, so the
// doubled joystick reaches full speed before the rim. Look is the turn asked for this frame,
// in look units (the look smoother multiplies by its sensitivity).
class InputState : public Behaviour {
public:
    float moveX = 0;
    float moveY = 0;
    float lookX = 0;
    float lookY = 0;
    bool sprintHold = false;
    bool fireHold = false;
    bool reloadPress = false;
    bool zoomHold = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool jumpPress = false;
    bool grenadeHold = false;
    bool selectGrenPress = false;
    bool meleePress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool usePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool toggleCameraHold = false;

    // What the mouse, keyboard and game controller ask for, written whole every frame by the
    // device reader. It adds to what the on-screen controls write, so neither has to know the
    // other's timing.
    struct Device {
        Vec2 move{0};
        Vec2 look{0};
        bool sprint = false, fire = false, reload = false, zoom = false, crouch = false, prone = false;
        bool jump = false, grenade = false, nextGrenade = false, melee = false, leanLeft = false;
        bool leanRight = false, use = false, nextWeapon = false, previousWeapon = false, toggleCamera = false;
        bool primaryGun = false, secondaryGun = false;
    };
    Device device;

    // Both sources together: what the motor, the look, the camera and the weapons read.
    Vec2 move() const { return {moveX + device.move.x, moveY + device.move.y}; }
    bool sprint() const { return sprintHold || device.sprint; }
    bool fire() const { return fireHold || device.fire; }
    bool reload() const { return reloadPress || device.reload; }
    bool zoom() const { return zoomHold || device.zoom; }
    bool crouch() const { return crouchHold || device.crouch; }
    bool prone() const { return proneHold || device.prone; }
    bool jump() const { return jumpPress || device.jump; }
    bool grenade() const { return grenadeHold || device.grenade; }
    bool nextGrenade() const { return selectGrenPress || device.nextGrenade; }
    bool melee() const { return meleePress || device.melee; }
    bool leanLeft() const { return leanLeftHold || device.leanLeft; }
    bool leanRight() const { return leanRightHold || device.leanRight; }
    bool use() const { return usePress || device.use; }
    bool nextWeapon() const { return selectNextPress || device.nextWeapon; }
    bool previousWeapon() const { return selectPrevPress || device.previousWeapon; }
    bool toggleCamera() const { return toggleCameraHold || device.toggleCamera; }
    // The camera toggle went down this frame: true in the first frame `toggleCamera()` is seen
    // set, worked out once per frame from the held value.
    bool toggleCameraDown() const { return toggleDown_; }

protected:
    void update() override;

private:
    bool toggleWasHeld_ = false;
    bool toggleDown_ = false;
};

}  // namespace engine::kit
