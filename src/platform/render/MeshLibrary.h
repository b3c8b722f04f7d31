#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace engine {

// The mesh assets scene data names in a MeshRenderer's "mesh" field, each built once and shared:
// a built-in primitive ("box" 1×1×1, "sphere" 1 across, "cylinder" and "capsule" 1 across and
// 2 high, "cone" 1 across and 1 high, "plane" 10×10 facing up, "quad" 1×1 facing -Z) or a data
// path such as "meshes/bottle" for the file data/meshes/bottle.json (see MeshFile.h).
class MeshLibrary {
public:
    explicit MeshLibrary(std::filesystem::path dataDir);

    // nullptr with `error` set when the name is neither a primitive nor a readable mesh file.
    std::shared_ptr<const Mesh> load(std::string_view path, std::string& error);

    static bool isPrimitive(std::string_view name);

private:
    std::filesystem::path dataDir_;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache_;
};

}  // namespace engine
