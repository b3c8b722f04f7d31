/*
 * Finds the folders the game reads from and saves to, and reads the scene names of the build.
 * Failures come back as an empty path, list or optional, or as a message for the data directory,
 * so callers test the result. A folder counts as game data once it holds scenes/build.json, the
 * same file buildSceneNames reads.
 */
#include "platform/app/DataPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "platform/scene_io/JsonReader.h"

namespace engine::app {
namespace fs = std::filesystem;

std::optional<fs::path> defaultDataDirectory(const char* xdgDataHome, const char* home) {
    // Relative values of these variables are invalid and ignored.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "steady-aim";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "steady-aim";
    return std::nullopt;
}

std::string prepareDataDirectory(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(directory, ec)) return "not a directory";

    // Permissions alone do not tell (read-only mounts, root): write a file and take it away again.
    const fs::path probe = directory / (".write-test-" + std::to_string(::getpid()));
    // The process id in the name keeps two running copies from using the same probe file.
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) return std::strerror(errno);
    const bool written = std::fputc('x', file) != EOF;
    // Output is buffered, so a full disk may show only when the file is closed.
    const bool closed = std::fclose(file) == 0;
    // Saved before the removal below can change errno.
    const int error = errno;
    fs::remove(probe, ec);
    if (!written || !closed) return std::strerror(error);
    return {};
}

bool isGameData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "scenes" / "build.json", ec);
}

fs::path findGameData(const fs::path& sourceData, const fs::path& executableDirectory) {
    if (!sourceData.empty() && isGameData(sourceData)) return sourceData;
    if (executableDirectory.empty()) return {};
    fs::path dir = executableDirectory;
    // Tries at most five paths, going upwards. A trailing separator, as SDL_GetBasePath gives,
    // uses up one step: "/opt/bin/" is followed by "/opt/bin".
    for (int level = 0; level < 5; ++level) {
        if (isGameData(dir / "data")) return dir / "data";
        if (isGameData(dir / "share" / "steady-aim" / "data")) return dir / "share" / "steady-aim" / "data";
        // The root is its own parent, which ends the climb early.
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    return {};
}

fs::path executableDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir = base;
    SDL_free(base);
    return dir;
}

std::vector<std::string> buildSceneNames(const fs::path& gameData) {
    // Read errors are collected but not passed on; the caller just gets an empty list.
    LoadErrors errors;
    const auto data = readDataFile(gameData, "scenes/build.json", errors);
    const Value* scenes = data ? data->find("scenes") : nullptr;
    std::vector<std::string> names;
    if (!scenes || !scenes->isArray()) return names;
    for (const Value& name : scenes->asArray())
        if (name.isString()) names.push_back(name.asString());
    return names;
}

}  // namespace engine::app
