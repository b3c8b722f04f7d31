#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "platform/anim/AnimationClip.h"

namespace engine {

class GameObject;
class Transform;

// One clip playing on an object: its time, the transforms its curves move and the events it
// has fired. Shared by the Animation and Animator components.
class ClipPlayback {
public:
    // With room for the curves of a typical clip, so a state machine moving between its clips
    // in play does not grow the list.
    ClipPlayback() { bindings_.reserve(32); }

    // Starts `clip` on `root` at `time` seconds; events at the start time fire on the first advance.
    // With `blendSeconds`, the transforms it moves ease from where they stand into the clip's
    // pose over that long, so a change of state reads as one movement rather than a jump.
    void start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float time = 0, float blendSeconds = 0);
    void stop();

    bool active() const { return clip_ != nullptr; }
    const AnimationClip* clip() const { return clip_.get(); }
    float time() const { return static_cast<float>(time_); }
    float length() const;
    // Time over length; it keeps growing past 1 (a looping clip counts its loops).
    float normalizedTime() const;
    // A once clip that reached its end.
    bool finished() const;

    // Moves time on by `seconds`, firing the events passed on the way and posing the curves'
    // transforms. Returns false when an event handler started, stopped or switched the clip,
    // or switched its object off; the rest of the advance is then dropped.
    bool advance(float seconds);
    // Poses the transforms for the current time without firing anything.
    void sample();

    std::uint32_t generation() const { return generation_; }
    // 1 once a blend into the clip has finished (and always without one).
    float blendWeight() const;

private:
    struct Binding {
        Ref<GameObject> target;
        const TransformCurve* curve = nullptr;
        Vec3 fromVector{0};  // the pose a blend starts from
        Quat fromRotation{1, 0, 0, 0};
    };

    bool fireEvents(double from, double to, bool includeFrom);
    float clipTime(double time) const;

    std::shared_ptr<const AnimationClip> clip_;
    Ref<GameObject> root_;
    std::vector<Binding> bindings_;
    double time_ = 0;
    float blendSeconds_ = 0;
    float blendElapsed_ = 0;
    bool fresh_ = true;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
