/*
 * Samples keyframe curves at a time and readies clips for it. Both samplers get two neighbouring
 * keys and a blend weight from `locate`, then mix vectors or slerp quaternions. Rotations are read
 * only from the list `prepare` builds, so changed keys need another call.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {

// The keyframe segment holding `time` and how far along it is, shaped by the interpolation.
struct Segment {
    std::size_t from = 0, to = 0;
    float t = 0;
};

Segment locate(const std::vector<float>& times, float time, CurveInterpolation interpolation) {
    if (times.size() < 2 || time <= times.front()) return {};
    if (time >= times.back()) return {times.size() - 1, times.size() - 1, 0};
    // The guards above leave a key on each side. With keys at 0, 2 and 4 and time 3, `to` is 2,
    // `from` is 1 and t is 0.5.
    const auto upper = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t to = static_cast<std::size_t>(upper - times.begin());
    const std::size_t from = to - 1;
    const float span = times[to] - times[from];
    float t = span > 0 ? (time - times[from]) / span : 1;
    // Step holds the earlier key; Smooth eases both ends, so 0.25 becomes 0.15625.
    if (interpolation == CurveInterpolation::Step) t = 0;
    else if (interpolation == CurveInterpolation::Smooth) t = t * t * (3 - 2 * t);
    return {from, to, t};
}

}  // namespace

void TransformCurve::prepare() {
    rotations.clear();
    if (property == CurveProperty::Rotation)
        for (const Vec3& degrees : values) rotations.push_back(eulerDegrees(degrees));
}

Vec3 TransformCurve::sampleVector(float time) const {
    if (values.empty()) return Vec3(0);
    const Segment s = locate(times, time, interpolation);
    return glm::mix(values[s.from], values[s.to], s.t);
}

Quat TransformCurve::sampleRotation(float time) const {
    if (rotations.empty()) return quatIdentity();
    const Segment s = locate(times, time, interpolation);
    return glm::slerp(rotations[s.from], rotations[s.to], s.t);
}

void AnimationClip::prepare() {
    // Stable, so events at the same time keep their given order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (TransformCurve& c : curves) c.prepare();
}

}  // namespace engine
