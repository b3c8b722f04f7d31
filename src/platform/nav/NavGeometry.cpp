/*
 * Gathers the colliders that stay put into one world-space triangle list, plus upright solid
 * volumes for boxes that are not walkable. The collector filters objects and colliders, addShape
 * reduces each collider to a box or a mesh, and addBox and addMesh append to the shared arrays.
 * Triangle indices count from the start of the whole vertex list, so vertices must not be removed
 * or reordered afterwards.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line.
float cross(const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain; counter-clockwise, without repeated or collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    // Room for both chains, since the lower and the upper pass can each push every point once.
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The first step lands on the second-to-last point, as the last already ends the lower chain;
    // `lower` stops this pass from popping that chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends by pushing the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// Looks at the object itself and all its parents, since a body higher up carries the collider
// along. Disabled bodies do not count.
bool movesWithBody(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Rigidbody* body = t->gameObject().getComponent<Rigidbody>(); body && body->enabled()) return true;
    return false;
}

// Round shapes become the box that encloses them, so they take up somewhat more room than the
// collider. Meshes add triangles but no solid volume, whatever `walkable` says.
void addShape(NavGeometry& geometry, const Collider& collider, bool walkable) {
    const ColliderShape shape = collider.shape();
    const Mat4& toWorld = collider.transform().localToWorld();
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        geometry.addBox(toWorld, collider.center, shape.size, !walkable);
        return;
    case ColliderShape::Kind::Sphere:
        geometry.addBox(toWorld, collider.center, Vec3(shape.radius * 2), !walkable);
        return;
    case ColliderShape::Kind::Capsule:
    case ColliderShape::Kind::Cylinder: {
        Vec3 size(shape.radius * 2);
        // A capsule shorter than its diameter still fills it: radius 0.35 with height 0.5 gives
        // 0.7.
        size[std::clamp(shape.direction, 0, 2)] = std::max(shape.height, shape.radius * 2);
        geometry.addBox(toWorld, collider.center, size, !walkable);
        return;
    }
    case ColliderShape::Kind::ConvexMesh:
    case ColliderShape::Kind::TriangleMesh:
        if (!shape.mesh) return;
        geometry.addMesh(toWorld, shape.mesh->vertices,
                         std::vector<int>(shape.mesh->indices.begin(), shape.mesh->indices.end()));
        return;
    }
}

}  // namespace

void NavGeometry::addBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool solid) {
    const int base = static_cast<int>(vertices.size());
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: 5 is binary 101, so +x, -y, +z. The faces
        // below rely on this numbering.
        const Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[static_cast<size_t>(i)] = Vec3(toWorld * Vec4(center + sign * size, 1));
        vertices.push_back(corners[static_cast<size_t>(i)]);
    }
    // Faces wound so that their normals point out of the box (Recast reads upward faces as floor).
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // A negative scale on an odd number of axes turns the faces inside out; swapping two corners
    // of each triangle points the normals outwards again.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
    for (const auto& face : kFaces) {
        const int a = base + face[0], b = base + face[1], c = base + face[2], d = base + face[3];
        if (mirrored)
            triangles.insert(triangles.end(), {a, c, b, a, d, c});
        else
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
    if (!solid) return;
    Solid volume;
    std::vector<Vec2> flat;
    // Starting from a real corner rather than zero keeps boxes wholly above or below the origin
    // correct.
    volume.minY = corners[0].y;
    volume.maxY = corners[0].y;
    for (const Vec3& c : corners) {
        flat.emplace_back(c.x, c.z);
        volume.minY = std::min(volume.minY, c.y);
        volume.maxY = std::max(volume.maxY, c.y);
    }
    // Seen from above, the eight corners of an upright box pair up and leave four points.
    volume.footprint = convexHull(std::move(flat));
    // A box that collapses to a line or a point from above has no area to block, so only its
    // triangles remain.
    if (volume.footprint.size() >= 3) solids.push_back(std::move(volume));
}

void NavGeometry::addMesh(const Mat4& toWorld, const std::vector<Vec3>& points, const std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    for (const Vec3& p : points) vertices.emplace_back(toWorld * Vec4(p, 1));
    const int count = static_cast<int>(points.size());
    // An incomplete triple at the end of the indices is ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Indices are checked against this mesh's own points, as a larger one would reach into
        // vertices added by a later shape.
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
        triangles.insert(triangles.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
    }
}

void NavGeometry::bounds(Vec3& min, Vec3& max) const {
    // Empty geometry yields zero for both corners; otherwise the first vertex replaces it, so the
    // origin does not widen the box.
    min = max = Vec3(0);
    if (vertices.empty()) return;
    min = max = vertices.front();
    for (const Vec3& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

NavGeometry collectStaticGeometry(const Scene& scene, std::string_view walkableTag) {
    NavGeometry geometry;
    for (const auto& object : scene.objects()) {
        if (object->isDestroying() || !object->activeInHierarchy()) continue;
        // The walk up the parents is done at most once per object, and only when it has a usable
        // collider.
        bool checkedBody = false, moving = false;
        for (const auto& component : object->components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (!collider || !collider->enabled() || collider->isTrigger) continue;
            if (!checkedBody) {
                moving = movesWithBody(*object);
                checkedBody = true;
            }
            // The answer holds for the whole object, so its remaining colliders are passed over
            // too.
            if (moving) break;
            addShape(geometry, *collider, object->compareTag(walkableTag));
        }
    }
    return geometry;
}

}  // namespace engine
