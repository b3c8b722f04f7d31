/*
 * Adds three input-scaled steps to the object's position per frame, or none when the runtime has
 * no Input service.
 */
#include "camera/MoveCamera.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"

void MoveCamera::lateUpdate() {
    const engine::Input* input = runtime().services().find<engine::Input>();
    if (!input) return;
    const float dt = time().deltaTime();
    const float h = input->getAxis("Horizontal");
    const float v = input->getAxis("Vertical");
    const float f = input->getAxis("Fire1");
    engine::Transform& own = transform();
    // The steps add up without normalising: with both horizontal axes full, a speed of 3 gives
    // about 4.24 units per second diagonally.
    own.setPosition(own.position() + engine::Vec3(-1, 0, 0) * v * speed * dt);
    own.setPosition(own.position() + engine::Vec3(0, 0, 1) * h * speed * dt);
    own.setPosition(own.position() + engine::Vec3(0, 1, 0) * f * ZoomSpeed * dt);
}

STEADY_REGISTER(MoveCamera) { r.field("speed", &MoveCamera::speed).field("ZoomSpeed", &MoveCamera::ZoomSpeed); }
