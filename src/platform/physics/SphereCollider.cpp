/*
 * Describes a sphere collider by its kind and unscaled radius, and registers that radius on top of
 * Collider's own fields.
 */
#include "platform/physics/SphereCollider.h"

#include "engine/Registration.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

STEADY_REGISTER(SphereCollider) { r.base<Collider>().field("radius", &SphereCollider::radius); }

}  // namespace engine
