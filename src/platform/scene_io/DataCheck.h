#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct DataCheckResult {
    int scenes = 0;
    int prefabs = 0;
    int otherFiles = 0;  // of the registered data kinds (meshes, clips, the input map, ...)
    // JSON files of the folder that no reader claims, by path inside the folder.
    std::vector<std::string> unclaimed;
    // "file: /pointer: problem", each once, file by file.
    std::vector<std::string> errors;
    std::size_t errorCount = 0;  // those not listed included
};

// Loads every scene of a data folder (those of build.json and any other scene file beside it)
// and every prefab under prefabs/, without running anything, then every other file that a
// registered data kind (DataKinds) claims, and collects every error. A prefab on its own is held
// to everything but its required fields, which an instance may set.
DataCheckResult checkDataFolder(const std::filesystem::path& dataDir);

}  // namespace engine
