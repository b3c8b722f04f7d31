/*
 * Adding a part bakes its transform into one shared vertex list and appends its triangles to its
 * slot's index list. Building joins those lists in slot order and records each range as a submesh;
 * it copies, so the builder stays usable.
 */
#include "platform/render/MeshBuilder.h"

#include <stdexcept>

namespace engine {

void MeshBuilder::add(const Mesh& part, const Mat4& transform, int slot) {
    if (slot < 0) throw std::invalid_argument("material slot must be 0 or more");
    if (static_cast<size_t>(slot) >= slots_.size()) slots_.resize(static_cast<size_t>(slot) + 1);

    // The cofactor matrix carries normals through any invertible transform (scaled by the
    // determinant, whose sign also says whether the part is mirrored).
    const glm::mat3 m(transform);
    // Mirroring x gives cofactors (1, -1, -1) on the diagonal and determinant -1; multiplying by
    // the sign yields (-1, 1, 1), so a +X normal turns to -X.
    const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    const float det = glm::dot(m[0], cofactor[0]);
    // A scale such as (1, 0, 1) flattens the part, leaving normals that cannot be normalized.
    if (std::abs(det) < 1e-12f) throw std::invalid_argument("a mesh part's transform is degenerate");
    const float sign = det < 0 ? -1.0f : 1.0f;

    // Taken before the vertices are appended, since the part's indices count from its own first
    // vertex.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const Vertex& v : part.vertices)
        vertices_.push_back({Vec3(transform * Vec4(v.position, 1)), glm::normalize(cofactor * v.normal * sign)});
    auto& out = slots_[static_cast<size_t>(slot)].indices;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        // Mirroring reverses the winding; swapping two corners restores it.
        if (det < 0) out.insert(out.end(), {a, c, b});
        else out.insert(out.end(), {a, b, c});
    }
}

Mesh MeshBuilder::build(std::string name, const std::vector<Color>& slotColors) const {
    Mesh mesh;
    mesh.name = std::move(name);
    mesh.vertices = vertices_;
    const size_t slotCount = std::max(slots_.size(), slotColors.size());
    for (size_t s = 0; s < slotCount; ++s) {
        Submesh sub;
        sub.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
        if (s < slots_.size()) mesh.indices.insert(mesh.indices.end(), slots_[s].indices.begin(), slots_[s].indices.end());
        sub.indexCount = static_cast<std::uint32_t>(mesh.indices.size()) - sub.firstIndex;
        if (s < slotColors.size()) sub.color = slotColors[s];
        mesh.submeshes.push_back(sub);
    }
    mesh.recalculateBounds();
    return mesh;
}

}  // namespace engine
