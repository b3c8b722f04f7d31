/*
 * Meshes are generated straight from shape functions and from MeshBuilder, with no files or
 * renderer, and their geometry is checked. The common path is to build a mesh, pass it through
 * expectWellFormed for indices, normals and winding, then compare what is particular to the shape:
 * counts, bounds, cap areas or closedness. Parameters that cannot form a shape must throw
 * std::invalid_argument. The exact counts depend on how vertices are shared, so a change to
 * smoothing or hard edges shows up here first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "MeshTestSupport.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

using namespace engine;
using render_test::expectWellFormed;
using render_test::isWatertight;

namespace {

void expectVec(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Sums the area of the triangles that face along normal, which must have unit length. Only a
// triangle's first vertex is tested, with a limit of about 2.6 degrees, which is enough for flat
// faces whose corners share one normal. A triangle with legs 3 and 1 has a cross product of length
// 3 and adds 1.5.
float triangleArea(const Mesh& m, Vec3 normal) {
    float area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        if (glm::dot(a.normal, normal) < 0.999f) continue;
        area += 0.5f * glm::length(glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                              m.vertices[m.indices[i + 2]].position - a.position));
    }
    return area;
}

}  // namespace

TEST(MeshShapes, PrimitivesHaveTheirCountsBoundsAndOutwardTriangles) {
    struct Case {
        const char* name;
        Mesh mesh;
        // Zero means the count is not checked, as for the lathe and the extrusion.
        size_t vertices, indices;
        Vec3 min, max;
        bool closed;
    };
    // The profile starts and ends at radius 0, which closes the solid at both ends.
    const Vec2 vase[] = {{0, 0}, {0.2f, 0}, {0.3f, 0.2f}, {0.1f, 0.5f}, {0.12f, 0.6f}, {0, 0.6f}};
    const Vec2 arrow[] = {{0, 0}, {2, 0}, {2, -1}, {4, 1}, {2, 3}, {2, 2}, {0, 2}};  // concave
    // A box has 4 vertices for each of 6 faces, so that its edges stay hard. The cylinder's 4 * 24
    // triangles are 24 for each cap and 48 for the side. A capsule's height includes its round
    // ends, so height 2 reaches from -1 to 1. The round shapes use 16 or 24 segments, both
    // multiples of 4, which puts vertices on the X and Z axes and lets the bounds reach the full
    // radius.
    const std::vector<Case> cases = {
        {"box", shapes::box(Vec3(1, 2, 3)), 24, 36, Vec3(-0.5f, -1, -1.5f), Vec3(0.5f, 1, 1.5f), true},
        {"plane", shapes::plane(Vec2(4, 6)), 4, 6, Vec3(-2, 0, -3), Vec3(2, 0, 3), false},
        {"quad", shapes::quad(Vec2(2, 1)), 4, 6, Vec3(-1, -0.5f, 0), Vec3(1, 0.5f, 0), false},
        // 17 shared rings of 24; two pole fans and 14 bands of quads.
        {"sphere", shapes::sphere(0.5f, 24, 16), 17 * 24, 2 * 24 * 15 * 3, Vec3(-0.5f), Vec3(0.5f), true},
        // Hard edges at both rims: 3 profile edges with 2 rings each.
        {"cylinder", shapes::cylinder(0.5f, 2, 24), 6 * 24, 4 * 24 * 3, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
        {"cone", shapes::cone(0.5f, 1, 24), 4 * 24, 2 * 24 * 3, Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, 0.5f, 0.5f), true},
        {"capsule", shapes::capsule(0.5f, 2, 24, 16), 18 * 24, (2 * 24 + 15 * 48) * 3, Vec3(-0.5f, -1, -0.5f),
         Vec3(0.5f, 1, 0.5f), true},
        {"lathe", shapes::lathe(vase, 16), 0, 0, Vec3(-0.3f, 0, -0.3f), Vec3(0.3f, 0.6f, 0.3f), true},
        {"extrusion", shapes::extrude(arrow, 0.5f), 0, 0, Vec3(0, -1, -0.25f), Vec3(4, 3, 0.25f), true},
    };
    for (const Case& c : cases) {
        expectWellFormed(c.mesh, c.name);
        if (c.vertices) {
            EXPECT_EQ(c.mesh.vertices.size(), c.vertices) << c.name;
        }
        if (c.indices) {
            EXPECT_EQ(c.mesh.indices.size(), c.indices) << c.name;
        }
        expectVec(c.mesh.bounds.min, c.min, std::string(c.name) + " min");
        expectVec(c.mesh.bounds.max, c.max, std::string(c.name) + " max");
        // This works both ways: the plane and the quad must also be reported as open.
        EXPECT_EQ(isWatertight(c.mesh), c.closed) << c.name;
        ASSERT_EQ(c.mesh.submeshes.size(), 1u) << c.name;
    }
}

TEST(MeshShapes, SmoothSurfacesShareNormalsAndCreasesStayHard) {
    // On a sphere every normal points away from the centre.
    for (const Vertex& v : shapes::sphere(1, 12, 8).vertices) {
        // Vertices on the axis are left out, so the poles' normals are not compared here.
        if (glm::length(Vec2(v.position.x, v.position.z)) > 1e-3f) {
            EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.999f);
        }
    }
    // A cylinder's caps face straight up and down; its sides straight out.
    for (const Vertex& v : shapes::cylinder(0.5f, 2, 12).vertices) {
        // Nothing may lie between the two groups. A normal averaged across the rim would have a y
        // of about 0.7, count as a cap and miss the expected 1.
        const bool cap = std::abs(v.normal.y) > 0.5f;
        EXPECT_NEAR(std::abs(v.normal.y), cap ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST(MeshShapes, ExtrusionCapsCoverTheConcavePolygonWhicheverWayItWinds) {
    std::vector<Vec2> l = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // an L of area 5
    for (bool reversed : {false, true}) {
        // The list is reversed in place, so the first pass uses the counter-clockwise order as
        // written and the second the clockwise one.
        if (reversed) std::reverse(l.begin(), l.end());
        const Mesh m = shapes::extrude(l, 1);
        expectWellFormed(m, reversed ? "clockwise L" : "counter-clockwise L");
        // The L is a 3 by 1 bar plus a 1 by 2 bar, 5 in all. Triangles that also filled the notch
        // (3,1), (1,1), (1,3) would add 2 and give 7.
        EXPECT_NEAR(triangleArea(m, Vec3(0, 0, 1)), 5.0f, 1e-4f);
        EXPECT_NEAR(triangleArea(m, Vec3(0, 0, -1)), 5.0f, 1e-4f);
        EXPECT_TRUE(isWatertight(m));
    }
}

TEST(MeshShapes, BadParametersAreRefused) {
    const Vec2 onePoint[] = {{1, 0}};
    const Vec2 negativeRadius[] = {{0, 0}, {-1, 1}};
    const Vec2 line[] = {{0, 0}, {1, 0}, {2, 0}};
    // The edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1).
    const Vec2 bowTie[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // The calls are wrapped in functions so that nothing is built until EXPECT_THROW runs them.
    // The captured arrays are held by reference and outlive the loop.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"zero box", [] { shapes::box(Vec3(1, 0, 1)); }},
        {"negative sphere", [] { shapes::sphere(-1); }},
        {"two-segment cylinder", [] { shapes::cylinder(1, 1, 2); }},
        {"capsule shorter than wide", [] { shapes::capsule(1, 1); }},
        {"one-point profile", [&] { shapes::lathe(onePoint); }},
        {"negative profile radius", [&] { shapes::lathe(negativeRadius); }},
        {"flat polygon", [&] { shapes::extrude(line, 1); }},
        {"self-crossing polygon", [&] { shapes::extrude(bowTie, 1); }},
        {"no depth", [&] { shapes::extrude(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}, 0); }},
    };
    for (const auto& [name, build] : cases) EXPECT_THROW(build(), std::invalid_argument) << name;
}

TEST(MeshBuilder, PartsFillTheirSlotsAndStayOutwardUnderAnyTransform) {
    MeshBuilder b;
    b.add(shapes::box(), glm::translate(Mat4(1), Vec3(0, 0.5f, 0)), 0);
    // A negative scale on one axis turns the triangles inside out unless their order is reversed
    // too, which expectWellFormed would report.
    b.add(shapes::cylinder(0.5f, 1, 12), glm::scale(Mat4(1), Vec3(-2, 1, 1)), 2);  // mirrored and stretched
    const Mesh m = b.build("thing", {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}});
    expectWellFormed(m, "built");
    ASSERT_EQ(m.submeshes.size(), 3u);
    EXPECT_EQ(m.submeshes[0].indexCount, 36u);
    EXPECT_EQ(m.submeshes[1].indexCount, 0u);  // numbered but empty
    EXPECT_EQ(m.submeshes[2].indexCount, shapes::cylinder(0.5f, 1, 12).indices.size());
    EXPECT_EQ(m.submeshes[2].color, (Color{0, 0, 1, 1}));
    // The bounds join both parts after their transforms: the cylinder reaches 1 along X and -0.5
    // in Y, and the raised box gives the top at 1.
    expectVec(m.bounds.min, Vec3(-1, -0.5f, -0.5f), "min");
    expectVec(m.bounds.max, Vec3(1, 1, 0.5f), "max");
    // On the stretched cylinder's side x²/4 + z² = 1/4 the normal follows the gradient (x/4, 0, z).
    for (size_t i = 24; i < m.vertices.size(); ++i) {
        // The loop starts at 24 because the box was added first and has 24 vertices, so the rest
        // belong to the cylinder.
        if (std::abs(m.vertices[i].normal.y) > 0.5f) continue;  // a cap
        const Vec3 p = m.vertices[i].position;
        // Normals must not be stretched like positions. At 30 degrees round the circle, plain
        // scaling gives a direction of about (-0.96, 0, 0.28) where the gradient gives (-0.65, 0,
        // 0.76), and their dot product of 0.84 fails the limit.
        const Vec3 gradient(p.x / 4, 0, p.z);
        if (glm::length(gradient) > 1e-3f) {
            EXPECT_GT(glm::dot(m.vertices[i].normal, glm::normalize(gradient)), 0.999f);
        }
    }
}
