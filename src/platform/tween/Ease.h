#pragma once
#include <span>

#include "engine/FieldCodec.h"

namespace engine::tween {

// The easing curves of the UI tweens. Spring, shake and punch are ours; the rest are tweeny's.
enum class Ease {
    linear,
    easeInQuad, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    easeInBounce, easeOutBounce, easeInOutBounce,
    easeInBack, easeOutBack, easeInOutBack,
    easeInElastic, easeOutElastic, easeInOutElastic,
    spring,
    shake,
    punch,
};
std::span<const EnumName<Ease>> enumNames(Ease);

// How far along the curve is at `t` (0..1, clamped): 0 at the start and 1 at the end, except
// that shake and punch swing about the start and come back to it (0 at both ends).
float evaluate(Ease ease, float t);

// Whether the curve ends where it started (shake, punch) rather than at the end value.
bool returnsToStart(Ease ease);

}  // namespace engine::tween
