/*
 * Tests a slider from the number put in to what listeners and the screen get: the value is clamped
 * to the range, rounded if asked, reported when it differs, and then shown through the anchors of
 * a fill and a handle or through an image's fill amount. The fixture records the reported values
 * in order, so a test can compare the whole history at once. The last test covers the clamping of
 * the fill amount itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace engine;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::RectTransform;
using engine::ui::Slider;
using engine::ui::SliderDirection;

namespace {

// A slider with a listener that records every value it is told.
struct SliderFixture {
    Runtime runtime;
    GameObject& object = runtime.createObject("Sensitivity");
    Slider& slider = object.addComponent<Slider>();
    std::vector<float> told;

    // The range is set before the listener is added, so moves of the value during set-up do not
    // appear in told.
    SliderFixture(float min, float max, bool whole) {
        slider.setMinValue(min);
        slider.setMaxValue(max);
        slider.setWholeNumbers(whole);
        slider.onValueChanged.addListener([this](const Arg& v) { told.push_back(std::get<float>(v)); });
    }
};

TEST(Slider, SetValueClampsToTheRangeAndRoundsToWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float input, value, normalized;
    };
    // Normalized is (value - min) / (max - min), taken after clamping and rounding: 18.6 in 16..99
    // rounds to 19, giving (19 - 16) / 83. Halves round away from zero, so -2.5 becomes -3. The
    // formula also holds for a range from high to low: 2.5 in 10..0 gives -7.5 / -10 = 0.75.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f, 0.5f},
        {0, 1, false, -1, 0, 0},
        {0, 1, false, 2, 1, 1},
        {0, 1, false, std::numeric_limits<float>::infinity(), 1, 1},
        {0, 10, true, 3.4f, 3, 0.3f},
        {0, 10, true, 3.5f, 4, 0.4f},
        {0, 10, true, 11, 10, 1},
        {16, 99, true, 18.6f, 19, 3.0f / 83},  // the age chooser
        {-5, 5, true, -2.5f, -3, 0.2f},
        {0.2f, 0.8f, true, 0.7f, 0.7f, 5.0f / 6},   // no whole number in range: clamped only
        {0.5f, 10.5f, true, 10.4f, 10, 0.95f},     // rounding stays inside the range
        {10, 0, false, 2.5f, 2.5f, 0.75f},         // a range written high to low
        {10, 0, false, -3, 0, 1},
        {5, 5, false, 7, 5, 0},                    // an empty range
    };
    for (const auto& c : cases) {
        SliderFixture f(c.min, c.max, c.whole);
        f.slider.setValue(c.input);
        EXPECT_FLOAT_EQ(f.slider.value(), c.value) << c.input << " in " << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(f.slider.normalizedValue(), c.normalized) << c.input << " in " << c.min << ".." << c.max;
    }
}

TEST(Slider, NotifiesOnlyWhenTheValueReallyChanges) {
    SliderFixture f(0, 10, false);
    f.slider.setValue(4);
    f.slider.setValue(4);
    // Clamped to 10, which differs from 4 and is reported as 10.
    f.slider.setValue(12);
    f.slider.setValue(15);  // still 10 after clamping
    // Moves the value silently, so 2 must be missing from told.
    f.slider.setValueWithoutNotify(2);
    f.slider.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(f.slider.value(), 2) << "NaN is ignored";
    // Half of 0..10 is 5. It is reported because the value was 2, although the last value told was
    // 10.
    f.slider.setNormalizedValue(0.5f);
    EXPECT_EQ(f.told, (std::vector<float>{4, 10, 5}));

    // 5 is whole already, so the switch itself reports nothing.
    f.slider.setWholeNumbers(true);
    f.slider.setValue(6.8f);
    f.slider.setValue(7.2f);  // both round to 7
    EXPECT_EQ(f.told, (std::vector<float>{4, 10, 5, 7}));
}

TEST(Slider, NarrowingTheRangeMovesTheValueAndTellsListeners) {
    SliderFixture f(0, 10, false);
    f.slider.setValueWithoutNotify(8);
    // 8 no longer fits and is pulled down to 5, the first value told.
    f.slider.setMaxValue(5);
    f.slider.setMinValue(-5);  // the value 5 still fits
    f.slider.setValueWithoutNotify(2.6f);
    // Switching to whole numbers rounds the current 2.6 to 3 at once and reports it.
    f.slider.setWholeNumbers(true);
    EXPECT_EQ(f.told, (std::vector<float>{5, 3}));
}

TEST(Slider, AnEmptyRangeIsSafe) {
    SliderFixture f(3, 3, true);
    // With min equal to max, any fraction maps to 3. The value does not move, so nobody is told,
    // and the normalized value is defined as 0 because the division would be by zero.
    f.slider.setNormalizedValue(0.7f);
    f.slider.setValue(100);
    EXPECT_FLOAT_EQ(f.slider.value(), 3);
    EXPECT_FLOAT_EQ(f.slider.normalizedValue(), 0);
    EXPECT_TRUE(f.told.empty());
}

TEST(Slider, FillAndHandleFollowTheValueInEachDirection) {
    struct Case {
        SliderDirection direction;
        int axis;
        float fillMin, fillMax, handle;
    };
    // 25 of 0..100 is 0.25. In the two reversed directions the fill grows from the far end, so it
    // covers 1 - 0.25 = 0.75 up to 1, and the handle sits at its moving edge.
    const Case cases[] = {
        {SliderDirection::LeftToRight, 0, 0, 0.25f, 0.25f},
        {SliderDirection::RightToLeft, 0, 0.75f, 1, 0.75f},
        {SliderDirection::BottomToTop, 1, 0, 0.25f, 0.25f},
        {SliderDirection::TopToBottom, 1, 0.75f, 1, 0.75f},
    };
    for (const auto& c : cases) {
        SliderFixture f(0, 100, false);
        auto& fill = f.runtime.createObject("Fill", &f.object.transform()).addComponent<RectTransform>();
        auto& handle = f.runtime.createObject("Handle", &f.object.transform()).addComponent<RectTransform>();
        fill.anchorMin = {0, 0};
        fill.anchorMax = {1, 1};
        f.slider.fillRect = &fill;
        f.slider.handleRect = &handle;
        // Rects and direction are in place before the value is set, so that setValue can lay out
        // both.
        f.slider.direction = c.direction;
        f.slider.setValue(25);
        // Axis 0 is x and 1 is y, so 1 - axis is the other one.
        const int cross = 1 - c.axis;
        EXPECT_FLOAT_EQ(fill.anchorMin[c.axis], c.fillMin) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(fill.anchorMax[c.axis], c.fillMax) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(fill.anchorMin[cross], 0) << "the other axis stays as authored";
        EXPECT_FLOAT_EQ(fill.anchorMax[cross], 1) << "the other axis stays as authored";
        EXPECT_FLOAT_EQ(handle.anchorMin[c.axis], c.handle) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(handle.anchorMax[c.axis], c.handle) << static_cast<int>(c.direction);
    }
}

TEST(Slider, AFilledImageAsFillGetsTheFillAmount) {
    SliderFixture f(0, 2, false);
    GameObject& bar = f.runtime.createObject("Bar", &f.object.transform());
    auto& fill = bar.addComponent<RectTransform>();
    auto& image = bar.addComponent<Image>();
    image.type = ImageType::Filled;
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    f.slider.fillRect = &fill;
    f.slider.setValue(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    // 1.5 of 0..2 went into the fill amount as 0.75, so the anchors stay stretched; shrinking them
    // as well would shorten the bar twice.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
}

TEST(Image, FillAmountIsClampedWhenSet) {
    Runtime runtime;
    auto& bar = runtime.createObject("loadingBar").addComponent<Image>();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
    // NaN fails ordinary comparisons and could slip through a plain clamp, so it has its own case
    // and is stored as 0.
    const std::pair<float, float> cases[] = {
        {0.4f, 0.4f}, {-0.1f, 0}, {1.0001f, 1}, {std::nanf(""), 0}, {-std::numeric_limits<float>::infinity(), 0}};
    for (auto [input, stored] : cases) {
        bar.setFillAmount(input);
        EXPECT_FLOAT_EQ(bar.fillAmount(), stored) << input;
    }
}

}  // namespace
