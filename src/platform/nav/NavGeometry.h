#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Scene;

// The static world as the navigation mesh builder sees it: triangles to voxelise and the
// solid volumes whose inside and top nobody walks on (Recast voxelises surfaces only, so a
// closed box would otherwise leave a walkable island on its roof and inside it). A volume no
// higher than an agent climbs is a step, walked over.
struct NavGeometry {
    struct Solid {
        std::vector<Vec2> footprint;  // convex, counter-clockwise in x/z
        float minY = 0;
        float maxY = 0;
    };

    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // index triples
    std::vector<Solid> solids;

    bool empty() const { return triangles.empty(); }
    // A box of `size` around `center` in the space `toWorld` maps to the world.
    void addBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool solid);
    void addMesh(const Mat4& toWorld, const std::vector<Vec3>& points, const std::vector<int>& indices);
    // World bounds of every vertex; zero when empty.
    void bounds(Vec3& min, Vec3& max) const;
};

// The enabled, non-trigger colliders of the active objects of `scene` that move with no
// rigid body. Every closed shape is solid except on objects tagged `walkableTag` (the
// ground), whose tops are walked on. Shapes other than boxes and meshes count as their
// bounding box.
NavGeometry collectStaticGeometry(const Scene& scene, std::string_view walkableTag);

}  // namespace engine
