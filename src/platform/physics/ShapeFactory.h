#pragma once
#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"

namespace engine::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;    // nullptr when there is nothing to build
    std::unique_ptr<btTriangleMesh> triangles;  // storage the shape points into
    std::string problem;                        // what is wrong with the collider's data
};

// A Bullet shape for `shape` with the object's scale baked in. A moving body cannot use a
// triangle mesh; it gets the mesh's convex hull instead.
BuiltShape makeShape(const ColliderShape& shape, const Vec3& scale, bool forMovingBody);

}  // namespace engine::physics_detail
