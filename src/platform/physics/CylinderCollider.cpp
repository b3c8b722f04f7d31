/*
 * Hands a cylinder's current radius, height and axis to the physics world as a plain
 * ColliderShape, and registers the same three fields on top of those of Collider.
 */
#include "platform/physics/CylinderCollider.h"

#include "engine/Registration.h"

namespace engine {

ColliderShape CylinderCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Cylinder;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

STEADY_REGISTER(CylinderCollider) {
    r.base<Collider>()
        .field("radius", &CylinderCollider::radius)
        .field("height", &CylinderCollider::height)
        .field("direction", &CylinderCollider::direction);
}

}  // namespace engine
