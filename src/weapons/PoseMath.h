#pragma once
#include <algorithm>
#include <cmath>


#include "engine/Math.h"

// The small pose helpers the weapon set's poses and blends are written in.
namespace pose_math {

// Straight toward `target`, never past it, by at most `maxDistance`.
inline engine::Vec3 moveTowards(const engine::Vec3& from, const engine::Vec3& target, float maxDistance) {
    const engine::Vec3 delta = target - from;
    const float length = glm::length(delta);
    if (length <= maxDistance || length == 0.0f) return target;
    return from + delta / length * maxDistance;
}

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

inline float lerp(float from, float to, float t) { return from + (to - from) * clamp01(t); }

// Linear blend of two rotations, renormalised; the fraction is clamped to 0..1.
inline engine::Quat nlerp(engine::Quat from, const engine::Quat& to, float t) {
    t = clamp01(t);
    if (glm::dot(from, to) < 0) from = -from;  // the short way round
    return glm::normalize(engine::Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                       from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

inline engine::Quat slerp(const engine::Quat& from, const engine::Quat& to, float t) {
    return glm::slerp(from, to, clamp01(t));
}

inline engine::Quat angleAxis(float degrees, const engine::Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The rotation turning `from` onto `to` (both directions, any length).
inline engine::Quat fromToRotation(const engine::Vec3& from, const engine::Vec3& to) {
    const engine::Vec3 a = glm::normalize(from);
    const engine::Vec3 b = glm::dot(to, to) > 0 ? glm::normalize(to) : a;
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return engine::quatIdentity();
    if (d < -0.99999f) {
        engine::Vec3 axis = glm::cross(engine::Vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(engine::Vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const engine::Vec3 axis = glm::cross(a, b);
    return glm::normalize(engine::Quat(1 + d, axis.x, axis.y, axis.z));
}

}  // namespace pose_math
