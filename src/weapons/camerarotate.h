#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

// The weapon set's vertical look, on the recoil camera: "Mouse Y" pitches the view within
// `minimumY`..`maximumY`, slower while aiming, with a faint idle sway otherwise. Recoil kicks
// raise the pitch directly and stay: the player pulls the view back down.
class camerarotate : public engine::Behaviour {
public:
    float minimumY = -70;
    float maximumY = 70;
    float aimSens = 2;
    float normalSens = 6;

    void dorecoil(float recoil);

    float pitch() const { return rotationY; }
    float sensitivity() const { return sensitivityY; }
    float sway() const { return idleSway; }
    bool cursorReleased() const { return stop; }

protected:
    void start() override;
    void update() override;

private:
    float sensitivityY = 6;
    float rotationY = 0;
    float smoothFactor = 2;
    float idleSway = 0.01f;
    bool stop = false;
    engine::Quat originalRotation = engine::quatIdentity();
};
