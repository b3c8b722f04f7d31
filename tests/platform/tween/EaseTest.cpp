/*
 * Checks the easing curves in two passes. The first walks the whole enumeration for rules that
 * hold for any curve, and the second compares a few known values and the traits of the unusual
 * curves.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using engine::tween::Ease;
using engine::tween::evaluate;

namespace {

TEST(Ease, EveryCurveStartsAtTheStartAndLandsExactlyOnItsEnd) {
    std::set<std::string> names;
    // The Ease{} argument just selects the enumNames overload; its value does not matter.
    for (const auto& [name, ease] : enumNames(Ease{})) {
        names.insert(std::string(name));
        EXPECT_EQ(evaluate(ease, 0), 0.0f) << name;
        // Compared exactly, so a tween ends on its target without a rounding error.
        EXPECT_EQ(evaluate(ease, 1), engine::tween::returnsToStart(ease) ? 0.0f : 1.0f) << name;
        EXPECT_EQ(evaluate(ease, 2), evaluate(ease, 1)) << name << " past the end";
        EXPECT_EQ(evaluate(ease, -1), 0.0f) << name << " before the start";
        // In between every curve is somewhere reasonable and finite.
        for (float t = 0.05f; t < 1; t += 0.05f) {
            const float v = evaluate(ease, t);
            EXPECT_TRUE(v > -2 && v < 3) << name << " at " << t << " is " << v;
        }
    }
    // 1 + 30 + 3 = 34. The set drops repeats, so a name used twice fails too.
    EXPECT_EQ(names.size(), 34u) << "linear, 30 in/out/in-out curves, spring, shake, punch";
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, value, tolerance;
    };
    // At 0.5, quad gives 0.5 * 0.5 = 0.25, its out form 1 - 0.25 = 0.75, cubic 0.125, and out-sine
    // sin(45°), about 0.7071.
    for (const Case c : {Case{Ease::linear, 0.25f, 0.25f, 1e-6f}, Case{Ease::easeInQuad, 0.5f, 0.25f, 1e-6f},
                         Case{Ease::easeOutQuad, 0.5f, 0.75f, 1e-6f}, Case{Ease::easeInOutCubic, 0.5f, 0.5f, 1e-6f},
                         Case{Ease::easeInCubic, 0.5f, 0.125f, 1e-6f}, Case{Ease::easeOutSine, 0.5f, 0.7071f, 1e-3f}}) {
        EXPECT_NEAR(evaluate(c.ease, c.t), c.value, c.tolerance) << static_cast<int>(c.ease);
    }
    // Overshooting curves pass their end before settling; an in-back first pulls back.
    float peak = 0;
    for (float t = 0; t < 1; t += 0.01f) peak = std::max(peak, evaluate(Ease::easeOutElastic, t));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(evaluate(Ease::easeInBack, 0.2f), 0.0f);
    EXPECT_GT(evaluate(Ease::spring, 0.5f), 0.9f);
    EXPECT_NE(evaluate(Ease::punch, 0.1f), 0.0f);
    EXPECT_NE(evaluate(Ease::shake, 0.1f), 0.0f);
}

}  // namespace
