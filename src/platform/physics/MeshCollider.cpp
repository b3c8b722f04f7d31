/*
 * Describes a mesh collider to the physics world, either as a convex hull or as raw triangles.
 */
#include "platform/physics/MeshCollider.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    s.mesh = mesh;
    return s;
}

void MeshCollider::onEnable() {
    // Runs before the base class adds the collider, so shape() already has the mesh. A mesh found
    // here is kept and not asked for again.
    if (!mesh) mesh = PhysicsWorld::of(runtime()).meshFor(gameObject());
    Collider::onEnable();
}

STEADY_REGISTER(MeshCollider) { r.base<Collider>().field("convex", &MeshCollider::convex); }

}  // namespace engine
