/*
 * Describes the collider to the physics module as a box of the given edge lengths, and registers
 * `size`.
 */
#include "platform/physics/BoxCollider.h"

#include "engine/Registration.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

STEADY_REGISTER(BoxCollider) { r.base<Collider>().field("size", &BoxCollider::size); }

}  // namespace engine
