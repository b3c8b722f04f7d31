#include "platform/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

namespace {

constexpr double kShortestClip = 1e-4;
// A tiny looping clip in a long frame fires its events this many times at most.
constexpr int kMostLoopsPerAdvance = 64;

}  // namespace

void ClipPlayback::start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float time, float blendSeconds) {
    ++generation_;
    blendSeconds_ = std::max(0.0f, blendSeconds);
    blendElapsed_ = 0;
    clip_ = std::move(clip);
    root_.reset(&root);
    bindings_.clear();
    time_ = std::max(0.0f, time);
    fresh_ = true;
    if (!clip_) return;
    for (const TransformCurve& curve : clip_->curves) {
        Transform* target = curve.path.empty() ? &root.transform() : root.transform().find(curve.path);
        if (!target) {
            Log::warning("Animation clip '" + clip_->name + "' moves '" + curve.path + "', which '" + root.name() +
                         "' does not have");
            continue;
        }
        Binding binding{Ref<GameObject>(&target->gameObject()), &curve};
        switch (curve.property) {
            case CurveProperty::Position: binding.fromVector = target->localPosition(); break;
            case CurveProperty::Rotation: binding.fromRotation = target->localRotation(); break;
            case CurveProperty::Scale: binding.fromVector = target->localScale(); break;
        }
        bindings_.push_back(binding);
    }
}

void ClipPlayback::stop() {
    ++generation_;
    clip_.reset();
    bindings_.clear();
}

float ClipPlayback::length() const {
    return clip_ ? static_cast<float>(std::max<double>(clip_->length, kShortestClip)) : 0;
}

// The length has a floor above zero, so a clip of length 0 does not divide by zero.
float ClipPlayback::normalizedTime() const { return clip_ ? static_cast<float>(time_ / length()) : 0; }

float ClipPlayback::blendWeight() const {
    if (blendSeconds_ <= 0 || blendElapsed_ >= blendSeconds_) return 1;
    const float x = blendElapsed_ / blendSeconds_;
    return x * x * (3 - 2 * x);  // eases in and out of the blend
}

bool ClipPlayback::finished() const { return clip_ && clip_->wrapMode == WrapMode::Once && time_ >= length(); }

float ClipPlayback::clipTime(double time) const {
    const double length = this->length();
    // At 2.5 seconds a looping clip of 1.2 is sampled at 0.1; exactly at 1.2 it is back at 0.
    // Other clips stay on their last moment.
    if (clip_->wrapMode == WrapMode::Loop) return static_cast<float>(std::fmod(time, length));
    return static_cast<float>(std::min(time, length));
}

bool ClipPlayback::advance(float seconds) {
    if (!clip_) return true;
    const double from = time_;
    double to = time_ + std::max(0.0f, seconds);
    const bool blending = blendElapsed_ < blendSeconds_;
    if (blending) blendElapsed_ = std::min(blendSeconds_, blendElapsed_ + std::max(0.0f, seconds));
    const double length = this->length();
    if (clip_->wrapMode != WrapMode::Loop && from >= length && !fresh_ && !blending) {
        time_ = to;
        return true;  // held at the end: nothing more to fire or pose
    }
    time_ = to;
    const bool includeFrom = fresh_;
    fresh_ = false;
    if (!fireEvents(from, to, includeFrom)) return false;
    sample();
    return true;
}

bool ClipPlayback::fireEvents(double from, double to, bool includeFrom) {
    if (clip_->events.empty()) return true;
    const std::shared_ptr<const AnimationClip> clip = clip_;  // an event may replace it
    const std::uint32_t generation = generation_;
    const double length = this->length();
    const bool loop = clip->wrapMode == WrapMode::Loop;
    if (!loop) to = std::min(to, length);
    // With length 1, going from 0.9 to 2.1 visits cycles 0, 1 and 2. An event at 0.95 fires in
    // cycle 0 and again in 1, while one at 0.05 fires in 1 and 2. Each cycle shifts the span by
    // its own start, so event times compare directly.
    const long first = loop ? static_cast<long>(std::floor(from / length)) : 0;
    const long last = loop ? std::min(static_cast<long>(std::floor(to / length)), first + kMostLoopsPerAdvance) : 0;
    for (long cycle = first; cycle <= last; ++cycle) {
        const double offset = static_cast<double>(cycle) * length;
        const bool openStart = cycle == first && !includeFrom;
        const double lo = from - offset, hi = to - offset;
        for (const AnimationEvent& e : clip->events) {
            // Stopping here relies on events being in ascending time.
            if (e.time > hi) break;
            // The span leaves out its start and includes its end, so an event exactly on a frame
            // boundary fires once. Only a fresh start includes the first moment too.
            if (openStart ? e.time <= lo : (cycle == first && e.time < lo)) continue;
            GameObject* root = root_.get();
            if (!root || !root->activeInHierarchy()) return false;
            if (!root->sendMessage(e.function, e.arg, SendMode::DontRequireReceiver))
                Log::error("Animation event '" + e.function + "' of clip '" + clip->name + "' on '" + root->name() +
                           "' has no receiver");
            // Checked after each message, because a handler may have changed the clip, and the
            // remaining events belong to the old one.
            if (generation_ != generation) return false;
        }
    }
    return true;
}

void ClipPlayback::sample() {
    if (!clip_) return;
    const float t = clipTime(time_);
    const float w = blendWeight();
    for (const Binding& b : bindings_) {
        GameObject* target = b.target.get();
        if (!target) continue;
        Transform& transform = target->transform();
        switch (b.curve->property) {
            case CurveProperty::Position:
                transform.setLocalPosition(glm::mix(b.fromVector, b.curve->sampleVector(t), w));
                break;
            case CurveProperty::Rotation:
                transform.setLocalRotation(w < 1 ? glm::slerp(b.fromRotation, b.curve->sampleRotation(t), w)
                                                 : b.curve->sampleRotation(t));
                break;
            case CurveProperty::Scale: transform.setLocalScale(glm::mix(b.fromVector, b.curve->sampleVector(t), w)); break;
        }
    }
}

}  // namespace engine
