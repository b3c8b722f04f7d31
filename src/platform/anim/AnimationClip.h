#pragma once
#include <string>
#include <vector>

#include "engine/Arg.h"
#include "engine/Math.h"

namespace engine {

// What happens when a clip's time passes its end.
enum class WrapMode {
    Once,   // play to the end and stop
    Loop,   // start over
    Clamp,  // hold the last pose and keep playing
};

// A named method called on the animated object's behaviours when the clip's time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
    Arg arg;
};

enum class CurveProperty { Position, Rotation, Scale };
enum class CurveInterpolation { Linear, Step, Smooth };

// Keyframes of one local transform property of the object at `path` below the animated one
// ("" for the object itself, "Arm/Hand" for a grandchild). Rotation keys are Euler degrees.
struct TransformCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<float> times;  // ascending
    std::vector<Vec3> values;
    std::vector<Quat> rotations;  // the rotation keys as quaternions, filled by `prepare`

    void prepare();
    Vec3 sampleVector(float time) const;
    Quat sampleRotation(float time) const;
};

// A named animation: a length, a wrap mode, events in time order and transform curves.
struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEvent> events;
    std::vector<TransformCurve> curves;

    // Sorts the events and readies the curves; call once the clip is filled in.
    void prepare();
};

}  // namespace engine
