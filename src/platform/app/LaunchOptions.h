#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::app {

// Process exit codes.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;  // the game could not run: no window, a scene that does not load
inline constexpr int exitUsage = 2;    // a bad command-line value, data folder or data directory

// How the game was asked to run, from the command line.
struct LaunchOptions {
    bool headless = false;
    std::optional<int> frames;            // run this many frames, then exit
    std::string scene;                    // start scene by name; empty: build index 0
    std::filesystem::path dataDirectory;  // saves; empty: the user's default
    std::optional<std::uint32_t> seed;    // random seed; none: a fresh one each run
    std::filesystem::path gameData;       // the game's data folder; empty: found next to the game
    std::filesystem::path screenshot;     // a PNG of the last frame of a --frames run; empty: none
    std::filesystem::path recordAudio;    // a WAV of the sound of a headless --frames run; empty: none
    std::optional<int> level;             // play this level (stored as the current one) in the gameplay scene
    int windowWidth = 1280;               // the window's size in screen coordinates
    int windowHeight = 720;
};

}  // namespace engine::app
