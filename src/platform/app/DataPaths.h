#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include <optional>
#include <string>

namespace engine::app {

// Where saves live when no --data-dir is given: $XDG_DATA_HOME/steady-aim, else
// $HOME/.local/share/steady-aim. None when neither variable gives an absolute path.
std::optional<std::filesystem::path> defaultDataDirectory(const char* xdgDataHome, const char* home);

// Creates `directory` if needed and proves it takes files. Returns an empty text when it does,
// else why not.
std::string prepareDataDirectory(const std::filesystem::path& directory);

// A game data folder is one holding the build's scene list.
bool isGameData(const std::filesystem::path& folder);

// `sourceData` (the data folder of the source tree the game was built from) when it holds game
// data, else a "data" (or "share/steady-aim/data") folder in the executable's directory or one of
// its parents. Empty when none is found.
std::filesystem::path findGameData(const std::filesystem::path& sourceData,
                                   const std::filesystem::path& executableDirectory);

// The folder of the running executable (empty when the system cannot tell).
std::filesystem::path executableDirectory();

// The scene names of a game data folder's build list, in build order; empty when it has none
// that can be read.
std::vector<std::string> buildSceneNames(const std::filesystem::path& gameData);

}  // namespace engine::app
