#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::kit {

// The waypoints a patrolling soldier walks, in order.
class PatrolRoute : public Behaviour {
public:
    std::vector<ObjectRef> wayPoints;

    // Index of `waypoint` in the route; -1 when it is not on it.
    int indexOf(const GameObject* waypoint) const;
};

}  // namespace engine::kit
