#pragma once
#include <filesystem>

#include "platform/app/App.h"

namespace engine::audio {

// Attaches sound to a starting app: the machine's sound output in a window (silent, with one
// warning, when there is none), the loopback mix headless. Each frame the master volume and the
// sound switch follow the saved "Volume" (float, default 1) and "Sound" (int, default 1, on when
// non-zero) settings. When `recording` is given, the mix of the whole run is written there as a
// WAV file at exit (headless only, where the mix is ours).
app::Module module(std::filesystem::path recording = {});

}  // namespace engine::audio
