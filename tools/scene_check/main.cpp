// Loads every scene and prefab of a data folder without running them, reads every other data file
// a module registered a kind for (meshes, clips, the input map, ...) and lists every error.
//   scene_check [DATA_DIR]      DATA_DIR defaults to ./data
// Exit status: 0 when the data is clean, 1 when it has errors, 2 for a bad command line.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/scene_io/DataCheck.h"

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc > 2 || first == "-h" || first == "--help") {
        std::fprintf(argc > 2 ? stderr : stdout, "usage: scene_check [DATA_DIR]\n");
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path dataDir = argc > 1 ? std::filesystem::path(argv[1]) : "data";
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "scene_check: %s is not a folder\n", dataDir.string().c_str());
        return 2;
    }
    const auto result = engine::checkDataFolder(dataDir);
    for (const auto& line : result.errors) std::fprintf(stderr, "%s\n", line.c_str());
    for (const auto& path : result.unclaimed) std::printf("scene_check: no reader claims %s; not checked\n", path.c_str());
    std::printf("scene_check: %d scenes, %d prefabs, %d other data files, %zu errors\n", result.scenes,
                result.prefabs, result.otherFiles, result.errorCount);
    return result.errors.empty() ? 0 : 1;
}
