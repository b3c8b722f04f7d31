/*
 * Finds a waypoint's place by object identity; the first match wins when one is listed twice, and
 * null gives -1.
 */
#include "platform/kit/npc/PatrolRoute.h"

#include "engine/Registration.h"

namespace engine::kit {

int PatrolRoute::indexOf(const GameObject* waypoint) const {
    for (size_t i = 0; i < wayPoints.size(); ++i)
        if (waypoint && wayPoints[i].get() == waypoint) return static_cast<int>(i);
    return -1;
}

STEADY_REGISTER(PatrolRoute) { r.field("wayPoints", &PatrolRoute::wayPoints); }

}  // namespace engine::kit
