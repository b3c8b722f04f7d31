/*
 * Turns the held camera toggle into a one-frame signal, from the on-screen and device sources
 * combined; the other values pass through without processing here.
 */
#include "platform/kit/player/InputState.h"

#include "engine/Registration.h"

namespace engine::kit {

void InputState::update() {
    // The comparison needs last frame's value, so it must come before the next line stores the new
    // one. Held for three frames, the toggle reads down as true, false, false. If one source takes
    // over while the other still holds, no second press is seen.
    toggleDown_ = toggleCamera() && !toggleWasHeld_;
    toggleWasHeld_ = toggleCamera();
}

STEADY_REGISTER(InputState) {
    r.field("moveX", &InputState::moveX)
        .field("moveY", &InputState::moveY)
        .field("lookX", &InputState::lookX)
        .field("lookY", &InputState::lookY)
        .field("sprintHold", &InputState::sprintHold)
        .field("fireHold", &InputState::fireHold)
        .field("reloadPress", &InputState::reloadPress)
        .field("zoomHold", &InputState::zoomHold)
        .field("crouchHold", &InputState::crouchHold)
        .field("proneHold", &InputState::proneHold)
        .field("jumpPress", &InputState::jumpPress)
        .field("grenadeHold", &InputState::grenadeHold)
        .field("selectGrenPress", &InputState::selectGrenPress)
        .field("meleePress", &InputState::meleePress)
        .field("leanLeftHold", &InputState::leanLeftHold)
        .field("leanRightHold", &InputState::leanRightHold)
        .field("usePress", &InputState::usePress)
        .field("selectNextPress", &InputState::selectNextPress)
        .field("selectPrevPress", &InputState::selectPrevPress)
        .field("toggleCameraHold", &InputState::toggleCameraHold);
}

}  // namespace engine::kit
