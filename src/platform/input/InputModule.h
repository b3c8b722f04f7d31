#pragma once
#include "platform/app/App.h"

namespace engine::input {

// Attaches input to a starting app: the named inputs of <game data>/input/bindings.json (a
// broken table is logged and leaves the named inputs idle), the window's keyboard, mouse,
// controllers and touches, and the cursor lock applied after every frame.
app::Module module();

}  // namespace engine::input
