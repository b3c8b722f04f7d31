/*
 * Geometry checks shared by the mesh tests, which look only at the vertex, index and submesh
 * arrays. One reports faults as test failures; the other returns whether the surface is closed and
 * leaves the verdict to the caller, since some shapes are meant to be open.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/Mesh.h"

namespace render_test {

// Faults a renderer shows as holes, black faces or culled-away sides: indices out of range,
// normals that are not unit length, triangles wound against their normals.
inline void expectWellFormed(const engine::Mesh& m, const std::string& what) {
    // This comes first because the loop below reads indices in threes. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i], m.vertices.size()) << what;
        ASSERT_LT(m.indices[i + 1], m.vertices.size()) << what;
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << what;
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const engine::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << what << ": degenerate triangle " << i / 3;
        const engine::Vec3 n = a.normal + b.normal + c.normal;
        ASSERT_GT(glm::dot(face, n), 0.0f) << what << ": triangle " << i / 3 << " faces inward";
    }
    size_t covered = 0;
    for (const auto& s : m.submeshes) {
        ASSERT_LE(s.firstIndex + s.indexCount, m.indices.size()) << what;
        covered += s.indexCount;
    }
    EXPECT_EQ(covered, m.indices.size()) << what;
}

// A closed surface has every edge (by position) used once in each direction.
inline bool isWatertight(const engine::Mesh& m) {
    // Positions are rounded to 0.0001, so vertices doubled for hard edges count as one point.
    auto key = [](const engine::Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const auto a = key(m.vertices[m.indices[i + static_cast<size_t>(e)]].position);
            const auto b = key(m.vertices[m.indices[i + static_cast<size_t>((e + 1) % 3)]].position);
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        // The counts need only match, so an edge used twice in each direction passes, as does a
        // mesh without triangles.
        auto reverse = edges.find({edge.second, edge.first});
        if (reverse == edges.end() || reverse->second != count) return false;
    }
    return true;
}

}  // namespace render_test
