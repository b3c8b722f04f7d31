#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// An axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // Radius of the sphere around `center` that holds the box.
    float radius() const { return glm::length(max - min) * 0.5f; }
};

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
};

// A run of triangles drawn with one material slot; `color` is the slot's own colour, used when
// the renderer gives no material for it.
struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Color color;
};

// Triangle mesh data on the CPU, shared read-only by every renderer that draws it. Triangles
// wind so that cross(b - a, c - a) points out of the surface, along the vertex normals.
class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;
    Bounds bounds;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void recalculateBounds();
    // A mesh of one submesh covering all its triangles.
    void setSingleSubmesh(Color color = {});
};

}  // namespace engine
