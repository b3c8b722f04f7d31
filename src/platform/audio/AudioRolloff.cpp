/*
 * Turns a distance into a gain by clamping it between the two limits and applying the chosen
 * curve.
 */
#include "platform/audio/AudioRolloff.h"

#include <algorithm>
#include <array>

namespace engine {

std::span<const EnumName<AudioRolloffMode>> enumNames(AudioRolloffMode) {
    static constexpr std::array<EnumName<AudioRolloffMode>, 2> names{{
        {"Logarithmic", AudioRolloffMode::Logarithmic},
        {"Linear", AudioRolloffMode::Linear},
    }};
    return names;
}

float rolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    const float nearest = std::max(minDistance, 0.0f);
    const float farthest = std::max(maxDistance, nearest);
    const float d = std::clamp(distance, nearest, farthest);
    if (mode == AudioRolloffMode::Linear) {
        // Equal limits would divide by zero below, so the fade becomes a hard edge.
        if (farthest <= nearest) return distance <= nearest ? 1.0f : 0.0f;
        // With limits 1 and 5, distance 2 gives 1 - 1/4 = 0.75.
        return 1.0f - (d - nearest) / (farthest - nearest);
    }
    if (nearest <= 0) return d <= 0 ? 1.0f : 0.0f;
    return nearest / d;
}

}  // namespace engine
