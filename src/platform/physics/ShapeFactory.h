#pragma once
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"

namespace engine::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;    // nullptr when there is nothing to build
    std::unique_ptr<btTriangleMesh> triangles;  // storage the shape points into
    std::string problem;                        // what is wrong with the collider's data
};

// The convex hulls computed so far, by mesh and scale. Computing a hull is costly and allocates
// a great deal; a prop that comes into the world again and again (a thrown bottle) takes its
// points from here after the first time. Holds the meshes weakly: a mesh gone, its hull goes.
class HullCache {
public:
    const std::vector<btVector3>* find(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale) const;
    void add(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale, std::vector<btVector3> points);

private:
    struct Entry {
        std::weak_ptr<const CollisionMesh> mesh;
        const CollisionMesh* address = nullptr;
        Vec3 scale{1};
        std::vector<btVector3> points;
    };
    static constexpr std::size_t kEntries = 32;
    std::vector<Entry> entries_;
};

// A Bullet shape for `shape` with the object's scale baked in. A moving body cannot use a
// triangle mesh; it gets the mesh's convex hull instead, from `hulls` when it has it.
BuiltShape makeShape(const ColliderShape& shape, const Vec3& scale, bool forMovingBody, HullCache* hulls = nullptr);

}  // namespace engine::physics_detail
