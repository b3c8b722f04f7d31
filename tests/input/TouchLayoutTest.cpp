#include <gtest/gtest.h>

#include <string>

#include "input/TouchLayout.h"

namespace {

TEST(TouchLayout, ASavedLayoutReadsBackAsItWasWritten) {
    TouchLayout layout;
    layout.set({"Fire", {-310.5f, 262}, 1.25f, 0.6f});
    layout.set({"Say \"hi\"", {12, 900}, 0.75f, 1});
    layout.set({"Fire", {-300, 260}, 1.2f, 0.8f});
    std::string error;
    const auto back = TouchLayout::parse(layout.toText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, layout);
    ASSERT_EQ(back->controls.size(), 2u) << "setting a control again replaces its entry";
}

// Anything but a whole layout is refused, naming where it went wrong: a damaged text must not
// leave half the controls moved.
TEST(TouchLayout, ADamagedTextIsRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1, 2], \"scale\": 1, \"opacity\": 1}", "line"},
        {"[]", "TouchLayout: /: "},
        {"{\"version\": 2, \"controls\": {}}", "/version"},
        {"{\"controls\": {}}", "/version"},
        {"{\"version\": 1}", "/controls"},
        {"{\"version\": 1, \"controls\": [], \"extra\": 1}", "/extra"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1], \"scale\": 1, \"opacity\": 1}}}",
         "/controls/Fire/position"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1, \"2\"], \"scale\": 1, \"opacity\": 1}}}",
         "/controls/Fire/position/1"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1, 2], \"scale\": -1, \"opacity\": 1}}}",
         "/controls/Fire/scale"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1, 2], \"scale\": 1, \"opacity\": 1.5}}}",
         "/controls/Fire/opacity"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1e30, 2], \"scale\": 1, \"opacity\": 1}}}",
         "/controls/Fire/position/0"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1, 2], \"opacity\": 1}}}", "/controls/Fire"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {\"position\": [1, 2], \"scale\": 1, \"opacity\": 1, \"glow\": 1}}}",
         "/controls/Fire/glow"},
        {"{\"version\": 1, \"controls\": {\"Fire\": {}, \"Fire\": {}}}", "Fire"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TouchLayout::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " gave " << error;
        EXPECT_EQ(error.rfind("TouchLayout", 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(TouchLayout::parse(std::string(TouchLayout::kMaxBytes + 1, ' '), error));
}

// A control is kept whole on the narrowest screen (4:3, 1440 units wide) whatever its anchor,
// which keeps it whole on every wider one too, and never smaller than a fingertip.
TEST(TouchLayout, ControlsStayWholeOnScreenAndTouchableAtEveryAspect) {
    using touch_layout::keepUsable;
    struct Case {
        TouchControlShape shape;
        TouchLayout::Control asked;
    };
    const TouchControlShape right{{1, 0}, {0.5f, 0.5f}, {130, 130}};
    const TouchControlShape corner{{0, 0}, {0, 0}, {560, 540}, 250};
    const TouchControlShape middle{{0.5f, 1}, {0.5f, 1}, {300, 100}};
    const Case cases[] = {
        {right, {"a", {-240, 240}, 1, 1}},      // as the scene has it: untouched
        {right, {"b", {400, 240}, 1, 1}},       // off the right edge
        {right, {"c", {-5000, -80}, 1, 1}},     // past the left edge of a 4:3 screen, below the bottom
        {right, {"d", {-240, 240}, 0.1f, 0}},   // too small to hit, invisible
        {right, {"e", {-240, 240}, 40, 1}},     // larger than the screen
        {corner, {"f", {-100, 900}, 1, 1}},
        {corner, {"g", {0, 0}, 0.2f, 1}},       // the stick's base must stay touchable
        {middle, {"h", {-2000, 500}, 3, 1}},
    };
    for (const Case& c : cases) {
        const TouchLayout::Control kept = keepUsable(c.asked, c.shape);
        const engine::Vec2 extent = c.shape.size * kept.scale;
        for (float width : {touch_layout::kNarrowestWidth, 1920.0f, touch_layout::kWidestWidth}) {
            const engine::Vec2 screen{width, touch_layout::kCanvasHeight};
            const engine::Vec2 low = c.shape.anchor * screen + kept.position - c.shape.pivot * extent;
            const engine::Vec2 high = low + extent;
            EXPECT_GE(low.x, -0.01f) << c.asked.name << " at width " << width;
            EXPECT_GE(low.y, -0.01f) << c.asked.name << " at width " << width;
            EXPECT_LE(high.x, width + 0.01f) << c.asked.name << " at width " << width;
            EXPECT_LE(high.y, touch_layout::kCanvasHeight + 0.01f) << c.asked.name << " at width " << width;
        }
        const float side = (c.shape.minSide > 0 ? c.shape.minSide : std::min(c.shape.size.x, c.shape.size.y)) * kept.scale;
        EXPECT_GE(side, touch_layout::kMinTouchSide - 0.01f) << c.asked.name;
        EXPECT_GE(kept.opacity, touch_layout::kMinOpacity) << c.asked.name;
    }
    const TouchLayout::Control standard{"a", {-240, 240}, 1, 1};
    EXPECT_EQ(keepUsable(standard, right), standard) << "a usable place is left alone";
}

}  // namespace
