#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

// Renders a checked recipe into a clip: every layer (and each of its repeats) summed, scaled so
// the loudest sample sits at the recipe's peak, with a short fade at the end. The same recipe
// always gives the same samples.
AudioClip synthesise(const SoundRecipe& recipe, std::string name);

}  // namespace engine
