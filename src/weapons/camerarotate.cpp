/*
 * Accumulates one pitch angle from mouse movement, recoil and sway, and eases the camera towards
 * it each frame. dorecoil() may add to the angle between updates, and the next update() brings the
 * sum back within the limits. start() must have stored the resting rotation first, since each
 * target is built from it.
 */
#include "weapons/camerarotate.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/input/Input.h"
#include "weapons/PoseMath.h"

void camerarotate::start() { originalRotation = transform().localRotation(); }

// Scaled by the frame time: a recoil of 5 in a 0.02 s frame adds 2 degrees.
void camerarotate::dorecoil(float recoil) { rotationY += time().deltaTime() * recoil * 20; }

void camerarotate::update() {
    engine::Input* input = runtime().services().find<engine::Input>();
    if (!input) return;
    // One flip per press: flipping every frame the key is held would leave the cursor to chance.
    if (input->getKeyDown(engine::Key::Escape)) stop = !stop;
    input->setCursorLockMode(stop ? engine::CursorLockMode::Confined : engine::CursorLockMode::Locked);
    input->setCursorVisible(stop);

    if (input->getButton("Aim")) {
        sensitivityY = aimSens;
        idleSway = 0;
    } else {
        sensitivityY = normalSens;
        idleSway = 0.01f;
    }

    rotationY += input->getAxis("Mouse Y") * sensitivityY;
    // Wrapping comes before the clamp, so 365 turns into 5 and passes, where the clamp alone would
    // give the upper limit.
    if (rotationY < -360) rotationY += 360;
    if (rotationY > 360) rotationY -= 360;
    rotationY = std::clamp(rotationY, minimumY, maximumY);
    rotationY += std::sin(time().time()) * idleSway;

    // A positive rotation about the left axis pitches the view up.
    const engine::Quat target = originalRotation * pose_math::angleAxis(rotationY, {-1, 0, 0});
    const engine::Quat blended =
        pose_math::slerp(transform().localRotation(), target, 25 * time().deltaTime() / smoothFactor);
    // Yaw and roll are written back as they were; the blend sets only the pitch.
    const engine::Vec3 current = transform().localEulerAngles();
    transform().setLocalEulerAngles({engine::toEulerDegrees(blended).x, current.y, current.z});
}

STEADY_REGISTER(camerarotate) {
    r.field("minimumY", &camerarotate::minimumY)
        .field("maximumY", &camerarotate::maximumY)
        .field("aimSens", &camerarotate::aimSens)
        .field("normalSens", &camerarotate::normalSens)
        .method("dorecoil", &camerarotate::dorecoil);
}
