#pragma once
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace level_test {

// An angle brought into [-180, 180).
inline float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// Yaw about +Y from +Z (towards +X), pitch positive looking up.
inline engine::Vec2 headingOf(const engine::Vec3& direction) {
    const engine::Vec3 d = glm::normalize(direction);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)))};
}

}  // namespace level_test
