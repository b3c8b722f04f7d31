/*
 * Turns a mesh name into a shared mesh, building it on first request and serving it from a cache
 * afterwards. Built-in names are matched first, then the name must pass the relative path check
 * before it is read as a JSON file. Only successes are cached, so a failed name is tried again on
 * the next call.
 */
#include "platform/render/MeshLibrary.h"

#include <array>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshShapes.h"
#include "platform/scene_io/DataFolder.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 7> kPrimitives{"box", "sphere", "cylinder", "cone", "capsule", "plane", "quad"};

Mesh primitive(std::string_view name) {
    if (name == "box") return shapes::box();
    if (name == "sphere") return shapes::sphere();
    if (name == "cylinder") return shapes::cylinder();
    if (name == "cone") return shapes::cone();
    if (name == "capsule") return shapes::capsule();
    if (name == "plane") return shapes::plane();
    // Quad is the fallback: a name added to kPrimitives without a branch above would come out as a
    // quad.
    return shapes::quad();
}


}  // namespace

MeshLibrary::MeshLibrary(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

bool MeshLibrary::isPrimitive(std::string_view name) {
    for (std::string_view p : kPrimitives)
        if (p == name) return true;
    return false;
}

std::shared_ptr<const Mesh> MeshLibrary::load(std::string_view path, std::string& error) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    if (isPrimitive(path)) {
        mesh = std::make_shared<const Mesh>(primitive(path));
    } else if (!DataFolder::isSafeRelativePath(path)) {
        error = "mesh \"" + std::string(path) + "\" is neither a primitive nor a path inside the data folder";
        return nullptr;
    } else {
        mesh = readMeshFile(DataFolder(dataDir_), std::string(path) + ".json", std::string(path), error);
        if (!mesh) return nullptr;
    }
    // Keyed by the name as given, without the ".json" added for reading.
    cache_.emplace(std::string(path), mesh);
    return mesh;
}

}  // namespace engine
