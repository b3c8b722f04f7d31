/*
 * Turns a collider's description and its object's scale into a Bullet shape. makeShape cleans up
 * the scale, then builds a primitive directly or hands a mesh to hull() or triangles(). Failures
 * come back as text in BuiltShape::problem rather than as exceptions, and a triangle mesh may
 * return both a shape and a problem. HullCache lets hull() skip the costly reduction for a mesh
 * and scale it has met before.
 */
#include "platform/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/BulletMath.h"

namespace engine::physics_detail {

namespace {

// Lower limit for scales and for most primitive dimensions, so that a zero in the data does not
// give a shape without thickness.
constexpr float kMinimumExtent = 1e-4f;

std::unique_ptr<btCollisionShape> capsule(float radius, float height, int direction) {
    // Bullet wants the distance between the two cap centres, not the full height: height 2 with
    // radius 0.5 leaves 1. A height below the diameter gives 0, which is a sphere.
    const float cylinder = std::max(height - 2 * radius, 0.0f);
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

// Bullet rounds a convex shape's edges by its margin (4 cm unless told otherwise), which on a
// bottle a few centimetres wide leaves no flat base to stand on: keep the margin small.
constexpr float kCylinderMargin = 0.01f;

std::unique_ptr<btCollisionShape> cylinder(float radius, float height, int direction) {
    const float half = height * 0.5f;
    std::unique_ptr<btCylinderShape> shape;
    switch (direction) {
        case 0: shape = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius)); break;
        case 2: shape = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half)); break;
        default: shape = std::make_unique<btCylinderShape>(btVector3(radius, half, radius)); break;
    }
    // The margin must stay well below the shape's own size. A radius of 0.03 with a half height of
    // 0.1 gives 0.0075 instead of 0.01.
    shape->setMargin(std::min(kCylinderMargin, 0.25f * std::min(radius, half)));
    return shape;
}

BuiltShape hull(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale, HullCache* hulls) {
    BuiltShape out;
    if (mesh->vertices.empty()) {
        out.problem = "the mesh has no vertices";
        return out;
    }
    std::unique_ptr<btConvexHullShape> shape;
    // Cached points are already scaled and reduced, so they go straight into the shape. Taking
    // element 0 is valid because HullCache::add refuses empty lists.
    if (const std::vector<btVector3>* points = hulls ? hulls->find(mesh, scale) : nullptr) {
        shape = std::make_unique<btConvexHullShape>(&(*points)[0].x(), static_cast<int>(points->size()),
                                                    static_cast<int>(sizeof(btVector3)));
    } else {
        shape = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which then runs once after the loop
        // instead of for every vertex.
        for (const Vec3& v : mesh->vertices) shape->addPoint(toBt(v * scale), false);
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        if (hulls) {
            const btVector3* begin = shape->getUnscaledPoints();
            // The shape has no local scaling of its own, so its unscaled points already contain
            // the scale that is part of the cache key.
            hulls->add(mesh, scale, std::vector<btVector3>(begin, begin + shape->getNumPoints()));
        }
    }
    shape->setMargin(0.01f);
    out.shape = std::move(shape);
    return out;
}

BuiltShape triangles(const CollisionMesh& mesh, const Vec3& scale) {
    BuiltShape out;
    auto storage = std::make_unique<btTriangleMesh>(true, false);
    const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
    std::size_t skipped = 0;
    // One or two indices left over at the end are ignored: with 7 indices the loop takes two
    // triangles and stops.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        storage->addTriangle(toBt(mesh.vertices[a] * scale), toBt(mesh.vertices[b] * scale),
                             toBt(mesh.vertices[c] * scale), false);
    }
    if (skipped > 0)
        out.problem = std::to_string(skipped) + " of its triangles name vertices beyond the " + std::to_string(count) +
                      " it has and were left out";
    // Returns before the tree is built, since there is nothing to build it over; a message about
    // skipped triangles is kept.
    if (storage->getNumTriangles() == 0) {
        if (out.problem.empty()) out.problem = "the mesh has no triangles";
        return out;
    }
    // The shape refers to the storage instead of copying it, so the two must be kept together.
    // Moving the unique_ptr leaves the storage at the same address.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(storage.get(), true);
    out.triangles = std::move(storage);
    return out;
}

}  // namespace

// The returned pointer leads into entries_ and holds only until the next add.
const std::vector<btVector3>* HullCache::find(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale) const {
    for (const Entry& e : entries_)
        if (e.address == mesh.get() && !e.mesh.expired() && e.scale == scale) return &e.points;
    return nullptr;
}

void HullCache::add(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale, std::vector<btVector3> points) {
    if (points.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.mesh.expired(); });
    // The entry added first goes first, however recently it was used.
    if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
    entries_.push_back({mesh, mesh.get(), scale, std::move(points)});
}

BuiltShape makeShape(const ColliderShape& shape, const Vec3& scale, bool forMovingBody, HullCache* hulls) {
    // A negative scale counts by its absolute value.
    const Vec3 s = glm::max(glm::abs(scale), Vec3(kMinimumExtent));
    BuiltShape out;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Bullet takes half extents: a size of 2 at scale 3 becomes 3.
            out.shape = std::make_unique<btBoxShape>(toBt(glm::max(glm::abs(shape.size) * s * 0.5f, Vec3(kMinimumExtent))));
            break;
        case ColliderShape::Kind::Sphere:
            out.shape = std::make_unique<btSphereShape>(std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kMinimumExtent));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            const float along = s[axis];
            // The two axes other than the capsule's own; the larger wins because the cross-section
            // must stay round. For direction 1 and scale (2, 1, 3), a radius of 0.5 becomes 1.5
            // while the height stays as it is.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::max(std::abs(shape.radius) * across, kMinimumExtent);
            out.shape = capsule(radius, std::abs(shape.height) * along, axis);
            break;
        }
        case ColliderShape::Kind::Cylinder: {
            const int axis = std::clamp(shape.direction, 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::max(std::abs(shape.radius) * across, kMinimumExtent);
            const float height = std::max(std::abs(shape.height) * s[axis], kMinimumExtent);
            out.shape = cylinder(radius, height, axis);
            break;
        }
        case ColliderShape::Kind::ConvexMesh:
            if (!shape.mesh) out.problem = "it has no mesh";
            else out = hull(shape.mesh, s, hulls);
            break;
        case ColliderShape::Kind::TriangleMesh:
            if (!shape.mesh) {
                out.problem = "it has no mesh";
            } else if (forMovingBody) {
                out = hull(shape.mesh, s, hulls);
            } else {
                out = triangles(*shape.mesh, s);
            }
            break;
    }
    return out;
}

}  // namespace engine::physics_detail
