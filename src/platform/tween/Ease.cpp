/*
 * Turns an easing kind and a progress value into an eased factor. evaluate first forces the
 * progress into 0..1 and answers both ends itself; only values strictly in between reach the
 * switch, which hands them to a tweeny curve through run or to one of the three local curves. The
 * name table pairs each enumerator with its text and is exposed through enumNames. Nothing here
 * keeps state, so equal input gives equal output.
 */
#include "platform/tween/Ease.h"

#include <cstdint>  // before tweeny, which uses the fixed-width types without including it

#include <tweeny/tweeny.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float pi = 3.14159265358979f;

// Overshoots, swings back and settles on the end.
float springCurve(float t) {
    // The power term is 0 at t = 1, which removes the swing and leaves exactly 1 there. At t = 0.5
    // the sine is about 0.72 and the power about 0.22, so the sum is 0.66 and the last factor of
    // 1.6 lifts it to about 1.05, already past the end. A t above 1 would give pow a negative base
    // and a NaN result, so callers have to clamp first.
    return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

// A kick towards the end value that rings down back to the start.
float punchCurve(float t) {
    // The squared fade would grow again past t = 1, so anything outside the open range counts as
    // rest.
    if (t <= 0 || t >= 1) return 0;
    // Six half-turns make three full swings under a squared fade. The first peak is near t = 1/12,
    // where the sine is 1 and the factor about 0.84.
    return std::sin(t * pi * 6) * (1.0f - t) * (1.0f - t);
}

// A quick back-and-forth about the start, shrinking to nothing: deterministic, no random.
float shakeCurve(float t) {
    if (t <= 0 || t >= 1) return 0;
    // Nine full waves mixed with fifteen and a half, so the motion does not look like one regular
    // beat. The weights add up to 1, which keeps the size of the result within 1 - t.
    return (std::sin(t * pi * 18) * 0.7f + std::sin(t * pi * 31) * 0.3f) * (1.0f - t);
}

// A template because each tweeny easing has a type of its own.
template <class E>
float run(const E& easing, float t) {
    // Easing from 0 to 1 makes the interpolated value the factor itself.
    return easing.run(t, 0.0f, 1.0f);
}

// The size is written out, so a new curve needs it raised together with its row here and its case
// in evaluate.
constexpr std::array<EnumName<Ease>, 34> names{{
    {"linear", Ease::linear},
    {"easeInQuad", Ease::easeInQuad}, {"easeOutQuad", Ease::easeOutQuad}, {"easeInOutQuad", Ease::easeInOutQuad},
    {"easeInCubic", Ease::easeInCubic}, {"easeOutCubic", Ease::easeOutCubic}, {"easeInOutCubic", Ease::easeInOutCubic},
    {"easeInQuart", Ease::easeInQuart}, {"easeOutQuart", Ease::easeOutQuart}, {"easeInOutQuart", Ease::easeInOutQuart},
    {"easeInQuint", Ease::easeInQuint}, {"easeOutQuint", Ease::easeOutQuint}, {"easeInOutQuint", Ease::easeInOutQuint},
    {"easeInSine", Ease::easeInSine}, {"easeOutSine", Ease::easeOutSine}, {"easeInOutSine", Ease::easeInOutSine},
    {"easeInExpo", Ease::easeInExpo}, {"easeOutExpo", Ease::easeOutExpo}, {"easeInOutExpo", Ease::easeInOutExpo},
    {"easeInCirc", Ease::easeInCirc}, {"easeOutCirc", Ease::easeOutCirc}, {"easeInOutCirc", Ease::easeInOutCirc},
    {"easeInBounce", Ease::easeInBounce}, {"easeOutBounce", Ease::easeOutBounce},
    {"easeInOutBounce", Ease::easeInOutBounce},
    {"easeInBack", Ease::easeInBack}, {"easeOutBack", Ease::easeOutBack}, {"easeInOutBack", Ease::easeInOutBack},
    {"easeInElastic", Ease::easeInElastic}, {"easeOutElastic", Ease::easeOutElastic},
    {"easeInOutElastic", Ease::easeInOutElastic},
    {"spring", Ease::spring}, {"shake", Ease::shake}, {"punch", Ease::punch},
}};

}  // namespace

// The argument only selects the overload by its type; its value is not read. The span views a
// constant array and stays valid for the whole run.
std::span<const EnumName<Ease>> enumNames(Ease) { return names; }

bool returnsToStart(Ease ease) { return ease == Ease::shake || ease == Ease::punch; }

float evaluate(Ease ease, float t) {
    // clamp would let a NaN through, so the finite check comes first. Either infinity also becomes
    // 0, the start, while a finite 7 becomes 1 and -2 becomes 0.
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    // Every curve lands exactly on its end: tweeny's exponential ones stop 1/1024 short.
    if (t == 1.0f) return returnsToStart(ease) ? 0.0f : 1.0f;
    // Answered here so that no curve's rounding can shift the start value.
    if (t == 0.0f) return 0.0f;
    using E = tweeny::easing;
    // Without a default label, compilers can warn when an enumerator has no case.
    switch (ease) {
        case Ease::linear: return run(E::linear, t);
        case Ease::easeInQuad: return run(E::quadraticIn, t);
        case Ease::easeOutQuad: return run(E::quadraticOut, t);
        case Ease::easeInOutQuad: return run(E::quadraticInOut, t);
        case Ease::easeInCubic: return run(E::cubicIn, t);
        case Ease::easeOutCubic: return run(E::cubicOut, t);
        case Ease::easeInOutCubic: return run(E::cubicInOut, t);
        case Ease::easeInQuart: return run(E::quarticIn, t);
        case Ease::easeOutQuart: return run(E::quarticOut, t);
        case Ease::easeInOutQuart: return run(E::quarticInOut, t);
        case Ease::easeInQuint: return run(E::quinticIn, t);
        case Ease::easeOutQuint: return run(E::quinticOut, t);
        case Ease::easeInOutQuint: return run(E::quinticInOut, t);
        case Ease::easeInSine: return run(E::sinusoidalIn, t);
        case Ease::easeOutSine: return run(E::sinusoidalOut, t);
        case Ease::easeInOutSine: return run(E::sinusoidalInOut, t);
        case Ease::easeInExpo: return run(E::exponentialIn, t);
        case Ease::easeOutExpo: return run(E::exponentialOut, t);
        case Ease::easeInOutExpo: return run(E::exponentialInOut, t);
        case Ease::easeInCirc: return run(E::circularIn, t);
        case Ease::easeOutCirc: return run(E::circularOut, t);
        case Ease::easeInOutCirc: return run(E::circularInOut, t);
        case Ease::easeInBounce: return run(E::bounceIn, t);
        case Ease::easeOutBounce: return run(E::bounceOut, t);
        case Ease::easeInOutBounce: return run(E::bounceInOut, t);
        case Ease::easeInBack: return run(E::backIn, t);
        case Ease::easeOutBack: return run(E::backOut, t);
        case Ease::easeInOutBack: return run(E::backInOut, t);
        case Ease::easeInElastic: return run(E::elasticIn, t);
        case Ease::easeOutElastic: return run(E::elasticOut, t);
        case Ease::easeInOutElastic: return run(E::elasticInOut, t);
        case Ease::spring: return springCurve(t);
        case Ease::shake: return shakeCurve(t);
        case Ease::punch: return punchCurve(t);
    }
    // Reached only by a value that is none of the enumerators; it then eases linearly.
    return t;
}

}  // namespace engine::tween
