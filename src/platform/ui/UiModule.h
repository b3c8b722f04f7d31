#pragma once
#include "platform/app/App.h"

namespace engine::ui {

// Attaches the UI to a starting app: the event system, the fonts (loaded once; texts need them
// for layout even headless), and in a window the mouse and touches from its events, the screen
// size from its drawable size, and the canvases drawn over the renderer's cameras. Headless the
// screen counts as 1280×720, the renderer's size. Runs after the renderer's module.
app::Module module();

}  // namespace engine::ui
