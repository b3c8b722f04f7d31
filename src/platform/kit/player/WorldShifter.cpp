/*
 * Recentres the scene around the root of this object's hierarchy when that root is too far out; a
 * threshold of zero or less turns this off.
 */
#include "platform/kit/player/WorldShifter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine::kit {

void WorldShifter::lateUpdate() {
    Transform* root = transform().root();
    const Vec3 at = root->position();
    if (threshold <= 0 || std::hypot(at.x, at.z) <= threshold) return;
    // Height is kept: a root at (5200, 3, 0) ends at (0, 3, 0).
    const Vec3 shift{-at.x, 0, -at.z};
    for (GameObject* object : gameObject().scene().rootObjects())
        object->transform().setPosition(object->transform().position() + shift);
    lastShift_ = time().timeExact();
}

STEADY_REGISTER(WorldShifter) { r.field("threshold", &WorldShifter::threshold); }

}  // namespace engine::kit
