#pragma once
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

// A critically damped spring toward `target`: reaches it in about `smoothTime` seconds without
// overshoot, whatever the frame length. `velocity` is the spring's state, kept by the caller.
template <class T>
T smoothDamp(const T& current, const T& target, T& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const T change = current - target;
    const T temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    T result = target + (change + temp) * decay;
    // No overshoot: past the target means at the target.
    const T before = target - current;
    const T after = result - target;
    if constexpr (std::is_same_v<T, float>) {
        if (before * after > 0) {
            result = target;
            velocity = 0;
        }
    } else {
        if (glm::dot(before, after) > 0) {
            result = target;
            velocity = T(0);
        }
    }
    return result;
}
