/*
 * Matches the body model and the weapon camera to the view mode held by the look smoother, in the
 * late update. Without a smoother the view counts as first person.
 */
#include "platform/kit/player/PlayerBody.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/render/Camera.h"

namespace engine::kit {

void PlayerBody::lateUpdate() {
    const LookSmoother* smoother = look.get();
    const bool third = smoother && smoother->thirdPerson;
    if (GameObject* shown = model.get(); shown && shown->activeSelf() != third) shown->setActive(third);
    // Only on the change: the rack switches the same camera for a scope picture.
    if (third != wasThird_)
        if (GameObject* view = weaponView.get())
            if (Camera* camera = view->getComponent<Camera>()) camera->setEnabled(!third);
    wasThird_ = third;
}

STEADY_REGISTER(PlayerBody) {
    r.field("model", &PlayerBody::model).field("look", &PlayerBody::look).field("weaponView", &PlayerBody::weaponView);
}

}  // namespace engine::kit
