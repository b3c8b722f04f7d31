/*
 * Turns a mesh file's data into a Mesh. The data is decoded into part records, and all of them
 * pass the range checks and a running vertex limit before the first shape is built; then each
 * shape is placed and added to a MeshBuilder under its material slot. Reading a file for use and
 * checking it with the data folder both go through meshFromData, so the same rules apply to each.
 * Failures come back as a null mesh and a text that starts with the path of the offending value.
 */
#include "platform/render/MeshFile.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/PlainDataContext.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace engine {
namespace {

// One flat record serves every shape, and each shape reads only the fields it needs. Zero in size,
// radius, height, segments or rings means "not given" and is replaced when the shape is built;
// crease carries a real default instead, so a written 0 stays 0.
struct PartData {
    std::string shape;
    Vec3 size{0};
    float radius = 0;
    float height = 0;
    int segments = 0;
    int rings = 0;
    std::vector<Vec2> profile;
    std::vector<Vec2> polygon;
    float depth = 0;
    float crease = 35;
    int material = 0;
    Vec3 position{0};
    Vec3 rotation{0};
    Vec3 scale{1};

    static void describe(FieldList<PartData>& f) {
        f.field("shape", &PartData::shape)
            .field("size", &PartData::size)
            .field("radius", &PartData::radius)
            .field("height", &PartData::height)
            .field("segments", &PartData::segments)
            .field("rings", &PartData::rings)
            .field("profile", &PartData::profile)
            .field("polygon", &PartData::polygon)
            .field("depth", &PartData::depth)
            .field("crease", &PartData::crease)
            .field("material", &PartData::material)
            .field("position", &PartData::position)
            .field("rotation", &PartData::rotation)
            .field("scale", &PartData::scale);
    }
};

struct MeshData {
    std::vector<Color> materials;
    std::vector<PartData> parts;

    static void describe(FieldList<MeshData>& f) {
        f.field("materials", &MeshData::materials).field("parts", &MeshData::parts);
    }
};

float orDefault(float v, float fallback) { return v != 0 ? v : fallback; }
int orDefault(int v, int fallback) { return v != 0 ? v : fallback; }
// Replaced only when all three components are zero: a size of (2, 0, 0) is used as written, not
// filled in per axis.
Vec3 orDefault(Vec3 v, Vec3 fallback) { return v != Vec3(0) ? v : fallback; }

// An unknown name throws, and meshFromData turns that into an error at the part's path.
Mesh buildShape(const PartData& p) {
    const std::string& s = p.shape;
    if (s == "box") return shapes::box(orDefault(p.size, Vec3(1)));
    if (s == "sphere") return shapes::sphere(orDefault(p.radius, 0.5f), orDefault(p.segments, 24), orDefault(p.rings, 16));
    if (s == "cylinder") return shapes::cylinder(orDefault(p.radius, 0.5f), orDefault(p.height, 2.0f), orDefault(p.segments, 24));
    if (s == "cone") return shapes::cone(orDefault(p.radius, 0.5f), orDefault(p.height, 1.0f), orDefault(p.segments, 24));
    if (s == "capsule")
        return shapes::capsule(orDefault(p.radius, 0.5f), orDefault(p.height, 2.0f), orDefault(p.segments, 24),
                               orDefault(p.rings, 16));
    // Flat shapes use only the x and y of `size`; the third component is dropped.
    if (s == "plane") return shapes::plane(Vec2(orDefault(p.size, Vec3(10, 10, 0))));
    if (s == "quad") return shapes::quad(Vec2(orDefault(p.size, Vec3(1, 1, 0))));
    // Profile, polygon and depth have no fallback, so they reach the shape functions exactly as
    // written.
    if (s == "lathe") return shapes::lathe(p.profile, orDefault(p.segments, 24), p.crease);
    if (s == "extrude") return shapes::extrude(p.polygon, p.depth, p.crease);
    throw std::invalid_argument("unknown shape \"" + s +
                                "\" (box, sphere, cylinder, cone, capsule, plane, quad, lathe, extrude)");
}

using Limits = MeshLimits;

std::string number(float v) {
    std::string text = std::to_string(v);
    // std::to_string writes six decimals. "2.500000" becomes "2.5", and "100.000000" becomes
    // "100." and then "100"; the point stops the trimming before it reaches the whole number's
    // zeros.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// The first parameter of a part out of range, as "/name: problem"; empty when all are fine.
std::string rangeProblem(const PartData& p) {
    // Negative lengths pass when their magnitude fits. A NaN fails the comparison and so counts as
    // out of range.
    auto length = [](float v) { return std::abs(v) <= Limits::kMaxLength; };
    const std::string metres = "expected at most " + number(Limits::kMaxLength) + " metres";
    for (int i = 0; i < 3; ++i)
        if (!length(p.size[i])) return "/size/" + std::to_string(i) + ": " + metres;
    if (!length(p.radius)) return "/radius: " + metres;
    if (!length(p.height)) return "/height: " + metres;
    if (!length(p.depth)) return "/depth: " + metres;
    for (int i = 0; i < 3; ++i) {
        if (!length(p.position[i])) return "/position/" + std::to_string(i) + ": " + metres;
        if (std::abs(p.scale[i]) > Limits::kMaxScale)
            return "/scale/" + std::to_string(i) + ": expected at most " + number(Limits::kMaxScale);
    }
    // Zero is let through because buildShape replaces it with the default; negative counts fall
    // under the lower limit.
    if (p.segments != 0 && (p.segments < 3 || p.segments > Limits::kMaxSegments))
        return "/segments: expected 3 to " + std::to_string(Limits::kMaxSegments);
    if (p.rings != 0 && (p.rings < 2 || p.rings > Limits::kMaxRings))
        return "/rings: expected 2 to " + std::to_string(Limits::kMaxRings);
    // The negated form also turns away a NaN, for which both comparisons are false.
    if (!(p.crease >= 0 && p.crease <= 180)) return "/crease: expected 0 to 180 degrees";
    if (p.profile.size() > Limits::kMaxProfilePoints)
        return "/profile: more than " + std::to_string(Limits::kMaxProfilePoints) + " points";
    if (p.polygon.size() > Limits::kMaxPolygonPoints)
        return "/polygon: more than " + std::to_string(Limits::kMaxPolygonPoints) + " points";
    // Both lists share one loop, and the pointer tells which name to report: a bad third profile
    // point gives "/profile/2: ...".
    for (const auto* points : {&p.profile, &p.polygon})
        for (std::size_t i = 0; i < points->size(); ++i)
            if (!length((*points)[i].x) || !length((*points)[i].y))
                return (points == &p.profile ? "/profile/" : "/polygon/") + std::to_string(i) + ": " + metres;
    return {};
}

// At most as many vertices as the part's shape builds: a lathe makes a ring of `segments`
// vertices per profile point, two where the profile has a hard corner; spheres and capsules are
// smooth all over; an extrusion has four side vertices per edge and a cap vertex per point at
// each end.
std::uint64_t vertexBound(const PartData& p) {
    // These fallbacks must match those in buildShape, or the bound would describe a different
    // mesh. The range check has to come first, as a negative count would turn into a huge unsigned
    // number here.
    const std::uint64_t seg = static_cast<std::uint64_t>(orDefault(p.segments, 24));
    const std::uint64_t rings = static_cast<std::uint64_t>(orDefault(p.rings, 16));
    const std::string& s = p.shape;
    if (s == "box") return 24;
    if (s == "plane" || s == "quad") return 4;
    // With the defaults of 24 segments and 16 rings a sphere counts 17 * 24 = 408 vertices, and a
    // capsule 2 * 9 * 24 = 432.
    if (s == "sphere") return (rings + 1) * seg;
    if (s == "cylinder") return 6 * seg;
    if (s == "cone") return 4 * seg;
    if (s == "capsule") return 2 * (std::max<std::uint64_t>(1, rings / 2) + 1) * seg;
    if (s == "lathe") return 2 * p.profile.size() * seg;
    if (s == "extrude") return 6 * p.polygon.size();
    // An unknown shape adds nothing to the total; buildShape rejects it later.
    return 0;
}

}  // namespace

std::shared_ptr<const Mesh> meshFromData(const Value& data, const std::string& name, std::string& error) {
    PlainDataContext ctx("a mesh file");
    MeshData mesh;
    if (!FieldCodec<MeshData>::read(data, mesh, ctx)) {
        error = ctx.firstError();
        return nullptr;
    }
    if (mesh.parts.empty()) {
        error = "/parts: a mesh needs at least one part";
        return nullptr;
    }
    if (mesh.parts.size() > Limits::kMaxParts) {
        error = "/parts: more than " + std::to_string(Limits::kMaxParts) + " parts";
        return nullptr;
    }
    // Tested after each part, so the error names the one that takes the total over the limit,
    // before any vertices have been made.
    std::uint64_t vertices = 0;
    for (size_t i = 0; i < mesh.parts.size(); ++i) {
        const std::string at = "/parts/" + std::to_string(i);
        if (const std::string problem = rangeProblem(mesh.parts[i]); !problem.empty()) {
            error = at + problem;
            return nullptr;
        }
        vertices += vertexBound(mesh.parts[i]);
        if (vertices > Limits::kMaxVertices) {
            error = at + ": the mesh grows past " + std::to_string(Limits::kMaxVertices) + " vertices here";
            return nullptr;
        }
    }
    MeshBuilder builder;
    for (size_t i = 0; i < mesh.parts.size(); ++i) {
        const PartData& p = mesh.parts[i];
        const std::string at = "/parts/" + std::to_string(i);
        // When the file lists materials, the slot must be one of them: with two, only 0 and 1 are
        // accepted.
        if (p.material < 0 || (!mesh.materials.empty() && static_cast<size_t>(p.material) >= mesh.materials.size())) {
            error = at + "/material: no material slot " + std::to_string(p.material);
            return nullptr;
        }
        try {
            // Read right to left: scale, then rotate, then move. Without rotation, a point at x =
            // 1 with scale 2 and position 5 ends at 7, not 12, because the position is not scaled.
            const Mat4 place = glm::translate(Mat4(1), p.position) * glm::mat4_cast(eulerDegrees(p.rotation)) *
                               glm::scale(Mat4(1), p.scale);
            builder.add(buildShape(p), place, p.material);
        } catch (const std::invalid_argument& e) {
            // Catches what both calls throw, such as an unknown shape name or a zero scale that
            // makes the transform degenerate.
            error = at + ": " + e.what();
            return nullptr;
        }
    }
    return std::make_shared<const Mesh>(builder.build(name, mesh.materials));
}

std::shared_ptr<const Mesh> readMeshFile(const DataFolder& folder, const std::string& path, const std::string& name,
                                         std::string& error) {
    LoadErrors errors;
    const auto data = readDataFile(folder, path, errors, Limits::kMaxFileBytes);
    if (!data) {
        // Relies on a failed read having reported at least one error; the first is the one passed
        // on.
        error = errors.all().front().text();
        return nullptr;
    }
    auto mesh = meshFromData(*data, name, error);
    // meshFromData knows only paths inside the data, so the file's label is put in front here.
    if (!mesh) error = folder.label(folder.root() / path) + ": " + error;
    return mesh;
}

// Builds the whole mesh just to see whether it fails, then discards it, so problems found while
// building shapes are reported too.
void checkMeshFile(const Value& data, const DataFile& file, LoadErrors& errors) {
    std::string error;
    if (meshFromData(data, file.path, error)) return;
    // Splits at the first ": ", so "/parts/2/radius: expected at most ..." gives the path
    // "/parts/2/radius" and the problem after it. Messages from meshFromData have to keep that
    // form.
    const auto colon = error.find(": ");
    errors.add({file.label, error.substr(0, colon), error.substr(colon + 2)});
}

// Every mesh file of the data folder is checked with the scenes, used or not.
[[maybe_unused]] static const bool registered =
    DataKinds::add({"mesh", "meshes/**.json", &checkMeshFile, MeshLimits::kMaxFileBytes});

}  // namespace engine
