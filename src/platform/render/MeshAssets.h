#pragma once
#include <filesystem>

namespace engine {

class Runtime;

// Lets scene data name meshes: a MeshRenderer's "mesh" field then reads "box" or
// "meshes/bottle" through the runtime's asset loaders (see MeshLibrary).
void installMeshAssets(Runtime& runtime, const std::filesystem::path& dataDir);

}  // namespace engine
