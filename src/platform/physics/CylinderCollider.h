#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A cylinder `height` long along `direction` (0 x, 1 y, 2 z), around `center`. Its flat ends
// let a bottle, a vase or a barrel stand on a table where a capsule's round ends would rock.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape shape() const override;
};

}  // namespace engine
