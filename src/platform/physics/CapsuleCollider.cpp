/*
 * Hands a capsule's current radius, height and axis to the physics world as a plain ColliderShape,
 * and registers the same three fields on top of those of Collider.
 */
#include "platform/physics/CapsuleCollider.h"

#include "engine/Registration.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

STEADY_REGISTER(CapsuleCollider) {
    r.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
