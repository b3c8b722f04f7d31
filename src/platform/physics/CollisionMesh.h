#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Mesh data for a mesh collider, in the object's local space: vertices and triangles as
// index triples.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine
