/*
 * Builds indexed triangle meshes from a few numbers or a 2D outline, throwing
 * std::invalid_argument on bad input. Flat shapes are put together from rectangles, while the
 * round ones only compute a profile and hand it to lathe, then replace its name. Extrude makes
 * walls along a polygon's edges and closes both ends with one ear-clipped triangulation. Triangles
 * wind counter-clockwise seen from the side their normals point to, and each builder ends in
 * finish, directly or through lathe.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::shapes {
namespace {

constexpr float kPi = 3.14159265358979f;

void require(bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(what);
}

// The finite test matters as well as the sign, because infinity would pass v > 0.
void requireSize(float v, const char* what) { require(std::isfinite(v) && v > 0, what); }

// One face of a box-like shape: a rectangle around `center` spanned by ±u, ±v; cross(u, v) is
// its outward normal.
void addFace(Mesh& m, Vec3 center, Vec3 u, Vec3 v) {
    const Vec3 n = glm::normalize(glm::cross(u, v));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Walking the corners in this order makes both triangles counter-clockwise around n, so
    // swapping u and v flips the normal and the winding together.
    for (Vec3 corner : {center - u - v, center + u - v, center + u + v, center - u + v})
        m.vertices.push_back({corner, n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Takes a mesh whose vertices and indices are complete, since the bounds and the submesh are set
// here once.
Mesh finish(Mesh m, const char* name) {
    m.name = name;
    m.setSingleSubmesh();
    m.recalculateBounds();
    return m;
}

// The smooth-or-hard normal at a corner between two edge normals.
Vec2 cornerNormal(Vec2 edge, const Vec2* neighbour, float creaseCos) {
    // Both normals are unit length, so their dot product is the cosine of the angle between them.
    // With a 35 degree crease the limit is about 0.82: a right angle gives 0 and stays hard, a 15
    // degree bend gives about 0.97 and is averaged. A null neighbour marks the open end of a
    // profile.
    if (!neighbour || glm::dot(edge, *neighbour) < creaseCos) return edge;
    return glm::normalize(edge + *neighbour);
}

// Arc points of radius r around (0, y) from angle a0 to a1 (radians), `steps` intervals.
void addArc(std::vector<Vec2>& out, float r, float y, float a0, float a1, int steps) {
    // Both ends are included, so steps + 1 points are added.
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.emplace_back(r * std::cos(a), y + r * std::sin(a));
    }
}

// Shoelace sum, positive for counter-clockwise points. The square (0,0), (1,0), (1,1), (0,1) sums
// to 2 and returns 1.
float signedArea(std::span<const Vec2> p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& q = p[i];
        const Vec2& r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return a * 0.5f;
}

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b, zero
// when the three are collinear.
float cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon into counter-clockwise triangles.
std::vector<std::uint32_t> triangulate(std::span<const Vec2> p) {
    std::vector<std::uint32_t> remaining(p.size());
    for (size_t i = 0; i < p.size(); ++i) remaining[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> out;
    size_t guard = 0;
    while (remaining.size() > 3) {
        if (++guard > p.size() * p.size()) throw std::invalid_argument("polygon is not simple");
        const size_t n = remaining.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const std::uint32_t ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
            const Vec2 a = p[ia], b = p[ib], c = p[ic];
            const float turn = cross2(a, b, c);
            if (turn < 0) continue;  // reflex corner
            // The dropped point yields no triangle. It leaves only this index list, so the
            // caller's vertices and side walls still include it.
            if (turn == 0) {         // collinear: drop the middle point
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // A convex corner can be cut off only if no other remaining vertex lies in its
            // triangle; otherwise the cut would cover area outside the polygon.
            bool ear = true;
            for (std::uint32_t other : remaining)
                if (other != ia && other != ib && other != ic && insideTriangle(p[other], a, b, c)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A full round without a removal means no corner can be clipped, as can happen when the
        // outline crosses itself.
        if (!clipped) throw std::invalid_argument("polygon is not simple");
    }
    // The last three points may be collinear after earlier removals, and then no triangle is
    // added.
    if (remaining.size() == 3 && cross2(p[remaining[0]], p[remaining[1]], p[remaining[2]]) > 0)
        out.insert(out.end(), remaining.begin(), remaining.end());
    return out;
}

}  // namespace

Mesh box(Vec3 size) {
    requireSize(size.x, "box size must be positive");
    requireSize(size.y, "box size must be positive");
    requireSize(size.z, "box size must be positive");
    // addFace takes half extents, so a size of 2 puts the faces at -1 and +1.
    const Vec3 h = size * 0.5f;
    const Vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    Mesh m;
    // In each call the cross product of the last two vectors points along the first one, which
    // keeps all six faces outward. Reordering a pair would turn that face inside out.
    addFace(m, x, y, z);
    addFace(m, -x, z, y);
    addFace(m, y, z, x);
    addFace(m, -y, x, z);
    addFace(m, z, x, y);
    addFace(m, -z, y, x);
    return finish(std::move(m), "box");
}

Mesh plane(Vec2 size) {
    requireSize(size.x, "plane size must be positive");
    requireSize(size.y, "plane size must be positive");
    Mesh m;
    // Z cross X is +Y, hence this order of the two spans.
    addFace(m, Vec3(0), Vec3(0, 0, size.y * 0.5f), Vec3(size.x * 0.5f, 0, 0));
    return finish(std::move(m), "plane");
}

Mesh quad(Vec2 size) {
    requireSize(size.x, "quad size must be positive");
    requireSize(size.y, "quad size must be positive");
    Mesh m;
    // Y cross X is -Z, which turns the face that way.
    addFace(m, Vec3(0), Vec3(0, size.y * 0.5f, 0), Vec3(size.x * 0.5f, 0, 0));
    return finish(std::move(m), "quad");
}

// Sweeps each profile edge into a band between two rings of vertices. Neighbouring bands share a
// ring where the corner is smooth and get separate rings where it is hard, since a vertex holds
// just one normal.
Mesh lathe(std::span<const Vec2> profile, int segments, float creaseDegrees) {
    require(segments >= 3, "a lathe needs at least 3 segments");
    std::vector<Vec2> pts;
    for (const Vec2& p : profile) {
        require(std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0, "profile radii must be 0 or more");
        // Repeated points are dropped because a zero-length edge has no direction and normalizing
        // it would give NaN.
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    }
    require(pts.size() >= 2, "a lathe profile needs at least 2 distinct points");
    const size_t edges = pts.size() - 1;
    std::vector<Vec2> normal(edges);
    for (size_t i = 0; i < edges; ++i) {
        const Vec2 d = pts[i + 1] - pts[i];
        // The edge direction turned clockwise: going up, (0, 1) becomes (1, 0), away from the
        // axis. A profile listed from the top down would therefore face inward.
        normal[i] = glm::normalize(Vec2(d.y, -d.x));
    }
    const float creaseCos = std::cos(creaseDegrees * kPi / 180.0f);
    const auto seg = static_cast<std::uint32_t>(segments);

    Mesh m;
    // Adds one vertex per segment and returns the index of the first. There is no duplicate at the
    // seam; the index loop wraps round instead.
    auto addRing = [&](Vec2 p, Vec2 n) {
        const auto start = static_cast<std::uint32_t>(m.vertices.size());
        for (std::uint32_t s = 0; s < seg; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(seg);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({Vec3(p.x * c, p.y, p.x * sn), glm::normalize(Vec3(n.x * c, n.y, n.x * sn))});
        }
        return start;
    };

    std::uint32_t sharedRing = 0;
    bool haveShared = false;
    for (size_t e = 0; e < edges; ++e) {
        const Vec2* before = e > 0 ? &normal[e - 1] : nullptr;
        const Vec2* after = e + 1 < edges ? &normal[e + 1] : nullptr;
        const std::uint32_t a = haveShared ? sharedRing : addRing(pts[e], cornerNormal(normal[e], before, creaseCos));
        // Must stay the same test as in cornerNormal. When it holds, the end normal of this edge
        // equals the start normal of the next, so the next band can reuse the ring.
        const bool smoothEnd = after && glm::dot(normal[e], *after) >= creaseCos;
        const std::uint32_t b = addRing(pts[e + 1], cornerNormal(normal[e], after, creaseCos));
        sharedRing = b;
        haveShared = smoothEnd;
        const bool aOnAxis = pts[e].x == 0, bOnAxis = pts[e + 1].x == 0;
        // An edge running along the axis encloses no surface.
        if (aOnAxis && bOnAxis) continue;
        for (std::uint32_t s = 0; s < seg; ++s) {
            const std::uint32_t s1 = (s + 1) % seg;
            // Each segment is a quad of two triangles. Where one ring sits on the axis its points
            // coincide, so the triangle with two corners there would have no area and is left out.
            // A cylinder of 24 segments gets 24 + 48 + 24 = 96 triangles.
            if (!aOnAxis) m.indices.insert(m.indices.end(), {a + s, b + s, a + s1});
            if (!bOnAxis) m.indices.insert(m.indices.end(), {a + s1, b + s, b + s1});
        }
    }
    return finish(std::move(m), "lathe");
}

Mesh sphere(float radius, int segments, int rings) {
    requireSize(radius, "sphere radius must be positive");
    require(rings >= 2, "a sphere needs at least 2 rings");
    std::vector<Vec2> profile;
    addArc(profile, radius, 0, -kPi / 2, kPi / 2, rings);
    // The cosine of a rounded quarter turn is not exactly zero and may be slightly negative, which
    // lathe refuses. Exact zeros also let it recognise the poles.
    profile.front().x = profile.back().x = 0;
    // A crease of 180 degrees puts the limit at cosine -1, so the corners are smoothed.
    Mesh m = lathe(profile, segments, 180);
    m.name = "sphere";
    return m;
}

Mesh cylinder(float radius, float height, int segments) {
    requireSize(radius, "cylinder radius must be positive");
    requireSize(height, "cylinder height must be positive");
    const float h = height * 0.5f;
    // Both rims turn by 90 degrees, well past the 35 degree crease, so the caps stay flat and the
    // side is shaded round.
    const Vec2 profile[] = {{0, -h}, {radius, -h}, {radius, h}, {0, h}};
    Mesh m = lathe(profile, segments, 35);
    m.name = "cylinder";
    return m;
}

Mesh cone(float radius, float height, int segments) {
    requireSize(radius, "cone radius must be positive");
    requireSize(height, "cone height must be positive");
    const float h = height * 0.5f;
    const Vec2 profile[] = {{0, -h}, {radius, -h}, {0, h}};
    Mesh m = lathe(profile, segments, 35);
    m.name = "cone";
    return m;
}

Mesh capsule(float radius, float height, int segments, int rings) {
    requireSize(radius, "capsule radius must be positive");
    require(std::isfinite(height) && height >= 2 * radius, "capsule height must be at least its diameter");
    require(rings >= 2, "a capsule needs at least 2 rings");
    // The rings are split evenly between the two ends, and an odd count rounds down: 5 gives 2
    // each.
    const int half = std::max(1, rings / 2);
    const float centre = height * 0.5f - radius;
    std::vector<Vec2> profile;
    addArc(profile, radius, -centre, -kPi / 2, 0, half);
    // The gap between the two arcs becomes the straight wall. When the height is exactly twice the
    // radius both arcs meet at the same point, and lathe drops the repeat.
    addArc(profile, radius, centre, 0, kPi / 2, half);
    profile.front().x = profile.back().x = 0;
    Mesh m = lathe(profile, segments, 180);
    m.name = "capsule";
    return m;
}

Mesh extrude(std::span<const Vec2> polygon, float depth, float creaseDegrees) {
    requireSize(depth, "extrusion depth must be positive");
    std::vector<Vec2> pts;
    for (const Vec2& p : polygon) {
        require(std::isfinite(p.x) && std::isfinite(p.y), "polygon points must be finite");
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    }
    // An outline may repeat its first point at the end; the wrap-around below already closes it.
    if (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= 1e-6f) pts.pop_back();
    require(pts.size() >= 3, "a polygon needs at least 3 distinct points");
    const float area = signedArea(pts);
    require(std::abs(area) > 1e-9f, "polygon has no area");
    // Outward wall normals and the ear clipping both depend on counter-clockwise order.
    if (area < 0) std::reverse(pts.begin(), pts.end());

    const size_t n = pts.size();
    const float h = depth * 0.5f;
    const float creaseCos = std::cos(creaseDegrees * kPi / 180.0f);
    std::vector<Vec2> normal(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d = pts[(i + 1) % n] - pts[i];
        normal[i] = glm::normalize(Vec2(d.y, -d.x));
    }

    Mesh m;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Indices wrap at both ends, so the first and last edges are smoothed against each other
        // like the rest.
        const Vec2 na = cornerNormal(normal[i], &normal[(i + n - 1) % n], creaseCos);
        const Vec2 nb = cornerNormal(normal[i], &normal[j], creaseCos);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({Vec3(pts[i], -h), Vec3(na, 0)});
        m.vertices.push_back({Vec3(pts[j], -h), Vec3(nb, 0)});
        m.vertices.push_back({Vec3(pts[j], h), Vec3(nb, 0)});
        m.vertices.push_back({Vec3(pts[i], h), Vec3(na, 0)});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
    }
    const std::vector<std::uint32_t> cap = triangulate(pts);
    for (float z : {-h, h}) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // The caps need vertices of their own because their normals point along Z, unlike those of
        // the walls.
        for (const Vec2& p : pts) m.vertices.push_back({Vec3(p, z), Vec3(0, 0, z < 0 ? -1 : 1)});
        for (size_t t = 0; t < cap.size(); t += 3) {
            // Swapping the last two indices reverses the winding, so the cap at -h faces -Z.
            if (z < 0) m.indices.insert(m.indices.end(), {base + cap[t], base + cap[t + 2], base + cap[t + 1]});
            else m.indices.insert(m.indices.end(), {base + cap[t], base + cap[t + 1], base + cap[t + 2]});
        }
    }
    return finish(std::move(m), "extrusion");
}

}  // namespace engine::shapes
