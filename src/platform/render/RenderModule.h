#pragma once
#include <filesystem>

#include "platform/app/App.h"

namespace engine::render {

// Attaches the renderer to a starting app: OpenGL in the window (a null renderer headless),
// mesh assets from the game's data, the window's drawable size each frame, F12 for a
// screenshot in <data directory>/screenshots, and, when `screenshot` is given, a picture of the
// last frame of a `--frames N` run written there.
app::Module module(std::filesystem::path screenshot = {});

}  // namespace engine::render
