#pragma once
#include <span>

#include "engine/FieldCodec.h"

namespace engine {

// How a positional sound fades with distance. Logarithmic: minDistance / distance, full inside
// minDistance, no quieter beyond maxDistance. Linear: full at minDistance down to silence at
// maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };
std::span<const EnumName<AudioRolloffMode>> enumNames(AudioRolloffMode);

// The gain 0..1 a fully positional sound has at `distance`.
float rolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

}  // namespace engine
