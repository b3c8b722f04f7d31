#pragma once
#include <filesystem>
#include <optional>
#include <string>

// How many levels the gameplay scene of a data folder holds: the entries of its level
// controller's `levels`. Nothing (and `error` saying why, file and place named) when the scene
// cannot be read or has no level controller.
std::optional<int> gameplayLevelCount(const std::filesystem::path& gameData, std::string& error);

// For `--level N`: stores N as the current level when the gameplay scene has it; otherwise
// `error` names N and the levels there are, and nothing is stored.
bool chooseLevel(const std::filesystem::path& gameData, int level, std::string& error);
