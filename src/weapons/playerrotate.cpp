/*
 * Turns the body by the mouse's horizontal reading, scaled by whether aiming is held.
 */
#include "weapons/playerrotate.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"

void playerrotate::update() {
    const engine::Input* input = runtime().services().find<engine::Input>();
    if (!input) return;
    const float sensitivity = input->getButton("Aim") ? aimSens : normalSens;
    // With the default settings a reading of 2 turns by 4 while aiming and by 12 otherwise; frame
    // time plays no part.
    const float turn = input->getAxis("Mouse X") * sensitivity;
    if (turn != 0) transform().rotate({0, turn, 0}, engine::Space::World);
}

STEADY_REGISTER(playerrotate) {
    r.field("aimSens", &playerrotate::aimSens).field("normalSens", &playerrotate::normalSens);
}
