#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A capsule `height` long end to end along `direction` (0 x, 1 y, 2 z), around `center`.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape shape() const override;
};

}  // namespace engine
