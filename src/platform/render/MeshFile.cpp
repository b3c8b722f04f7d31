#include "platform/render/MeshFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/FieldCodec.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace engine {
namespace {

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

// Collects the first error with its JSON pointer; mesh files hold no references or assets.
class MeshReadContext : public LoadContext {
public:
    bool error(std::string message) override {
        if (first_.empty()) first_ = pointer() + ": " + message;
        return false;
    }
    void pushPath(std::string_view segment) override { path_.emplace_back(segment); }
    void popPath() override { path_.pop_back(); }
    void deferReference(std::string, std::function<std::string(GameObject&)>) override {
        error("a mesh file cannot refer to scene objects");
    }
    std::shared_ptr<const void> asset(std::type_index, std::string_view) override {
        error("a mesh file cannot refer to assets");
        return nullptr;
    }
    std::string pointer() const {
        std::string p;
        for (const auto& s : path_) p += "/" + s;
        return p.empty() ? "/" : p;
    }
    const std::string& firstError() const { return first_; }

private:
    std::vector<std::string> path_;
    std::string first_;
};

float orDefault(float v, float fallback) { return v != 0 ? v : fallback; }
int orDefault(int v, int fallback) { return v != 0 ? v : fallback; }
Vec3 orDefault(Vec3 v, Vec3 fallback) { return v != Vec3(0) ? v : fallback; }

Mesh buildShape(const PartData& p) {
    const std::string& s = p.shape;
    if (s == "box") return shapes::box(orDefault(p.size, Vec3(1)));
    if (s == "sphere") return shapes::sphere(orDefault(p.radius, 0.5f), orDefault(p.segments, 24), orDefault(p.rings, 16));
    if (s == "cylinder") return shapes::cylinder(orDefault(p.radius, 0.5f), orDefault(p.height, 2.0f), orDefault(p.segments, 24));
    if (s == "cone") return shapes::cone(orDefault(p.radius, 0.5f), orDefault(p.height, 1.0f), orDefault(p.segments, 24));
    if (s == "capsule")
        return shapes::capsule(orDefault(p.radius, 0.5f), orDefault(p.height, 2.0f), orDefault(p.segments, 24),
                               orDefault(p.rings, 16));
    if (s == "plane") return shapes::plane(Vec2(orDefault(p.size, Vec3(10, 10, 0))));
    if (s == "quad") return shapes::quad(Vec2(orDefault(p.size, Vec3(1, 1, 0))));
    if (s == "lathe") return shapes::lathe(p.profile, orDefault(p.segments, 24), p.crease);
    if (s == "extrude") return shapes::extrude(p.polygon, p.depth, p.crease);
    throw std::invalid_argument("unknown shape \"" + s +
                                "\" (box, sphere, cylinder, cone, capsule, plane, quad, lathe, extrude)");
}

Value toValue(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return Value(static_cast<std::int64_t>(j.get<std::uint64_t>()));
        case nlohmann::json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::json::value_t::string: return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            Value::Array a;
            for (const auto& e : j) a.push_back(toValue(e));
            return Value(std::move(a));
        }
        case nlohmann::json::value_t::object: {
            Value::Object o;
            for (const auto& [k, e] : j.items()) o.emplace_back(k, toValue(e));
            return Value(std::move(o));
        }
        default: return Value();
    }
}

}  // namespace

std::shared_ptr<const Mesh> meshFromData(const Value& data, const std::string& name, std::string& error) {
    MeshReadContext ctx;
    MeshData mesh;
    if (!FieldCodec<MeshData>::read(data, mesh, ctx)) {
        error = ctx.firstError();
        return nullptr;
    }
    if (mesh.parts.empty()) {
        error = "/parts: a mesh needs at least one part";
        return nullptr;
    }
    MeshBuilder builder;
    for (size_t i = 0; i < mesh.parts.size(); ++i) {
        const PartData& p = mesh.parts[i];
        const std::string at = "/parts/" + std::to_string(i);
        if (p.material < 0 || (!mesh.materials.empty() && static_cast<size_t>(p.material) >= mesh.materials.size())) {
            error = at + "/material: no material slot " + std::to_string(p.material);
            return nullptr;
        }
        try {
            const Mat4 place = glm::translate(Mat4(1), p.position) * glm::mat4_cast(eulerDegrees(p.rotation)) *
                               glm::scale(Mat4(1), p.scale);
            builder.add(buildShape(p), place, p.material);
        } catch (const std::invalid_argument& e) {
            error = at + ": " + e.what();
            return nullptr;
        }
    }
    return std::make_shared<const Mesh>(builder.build(name, mesh.materials));
}

std::shared_ptr<const Mesh> readMeshFile(const std::filesystem::path& file, const std::string& name,
                                         std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the mesh file";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    auto mesh = meshFromData(toValue(json), name, error);
    if (!mesh) error = file.string() + ": " + error;
    return mesh;
}

}  // namespace engine
