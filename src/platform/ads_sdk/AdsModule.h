#pragma once
#include "platform/app/App.h"

namespace engine::ads {

// Installs the ads SDK on its own thread, set from the game data's "ads_sdk.json" when there is
// one and then from the environment; a bad setting refuses the start with its error.
app::Module module();

}  // namespace engine::ads
