#include "platform/kit/player/PlayerBody.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/kit/player/LookSmoother.h"

namespace engine::kit {

void PlayerBody::lateUpdate() {
    GameObject* shown = model.get();
    if (!shown) return;
    const LookSmoother* smoother = look.get();
    const bool third = smoother && smoother->thirdPerson;
    if (shown->activeSelf() != third) shown->setActive(third);
}

STEADY_REGISTER(PlayerBody) {
    r.field("model", &PlayerBody::model).field("look", &PlayerBody::look);
}

}  // namespace engine::kit
