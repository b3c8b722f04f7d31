/*
 * Derives a mesh's box and its single submesh from the current vertices and indices; call these
 * again after changing them.
 */
#include "platform/render/Mesh.h"

namespace engine {

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from zero would wrongly pull the origin into the box.
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

void Mesh::setSingleSubmesh(Color color) {
    submeshes.assign(1, Submesh{0, static_cast<std::uint32_t>(indices.size()), color});
}

}  // namespace engine
