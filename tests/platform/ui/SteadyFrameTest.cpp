/*
 * Plays a touch HUD for many frames and requires that, once buffers and layouts have settled, a
 * frame makes no heap allocation. Two touches and the mouse hold a drag area, a joystick and a
 * slider at the same time while twelve labels are rewritten. A warm-up run comes first, then
 * counting is switched on around a longer run of the same loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "support/AllocationCounter.h"

using allocation_test::allocations;
using allocation_test::counting;

using namespace engine;
using namespace engine::ui;
using ui_test::testFonts;
using ui_test::UiFixture;

namespace {

TEST(UiFrame, PlayingWithTheTouchHudAllocatesNothingOnceWarm) {
    UiFixture f;
    FontLibrary::install(f.runtime, testFonts());
    auto& look = f.element("LookArea", {960, 0, 960, 1080}).addComponent<DragArea>();
    GameObject& stick = f.element("Walker", {100, 100, 300, 300});
    stick.addComponent<Image>();
    auto& joystick = stick.addComponent<Joystick>();
    joystick.background = stick.getComponent<RectTransform>();
    f.widget<EventTrigger>("Fire", {1600, 100, 200, 200});
    std::vector<Text*> labels;
    for (int i = 0; i < 12; ++i) {
        auto& button = f.widget<Button>("Button" + std::to_string(i), {static_cast<float>(100 + i * 140), 900, 120, 60});
        labels.push_back(&f.element("Label", {0, 0, 120, 60}, &button.gameObject()).addComponent<Text>());
        labels.back()->text = "12";
        labels.back()->alignment = TextAnchor::MiddleCenter;
    }
    auto& slider = f.widget<Slider>("Sensitivity", {700, 500, 400, 40});
    UiDrawList list;

    // Pointer y counts from the top and element rects from the bottom: on a screen 1080 high, 830
    // is 250 from the bottom, the middle of the joystick.
    Vec2 lookAt{1400, 500}, stickAt{250, 830};
    float sliderAt = 750;
    f.send(PointerInput::touchDown(1, lookAt));
    f.send(PointerInput::touchDown(2, stickAt));
    f.send(PointerInput::mouseDown({sliderAt, 560}));
    // The positions are captured by reference, so the measured run goes on from where the warm-up
    // ended, without a jump.
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            lookAt += Vec2(3, (i % 2) ? -2 : 2);
            stickAt.x += (i % 2) ? -5 : 5;
            sliderAt += (i % 2) ? -7 : 7;
            f.send(PointerInput::touchMove(1, lookAt));
            f.send(PointerInput::touchMove(2, stickAt));
            f.send(PointerInput::mouseMove({sliderAt, 560}));
            for (Text* label : labels) label->text = "12";  // the HUD rewrites its texts
            f.frame();
            list.build(f.runtime, UiFixture::kWidth, UiFixture::kHeight);
        }
    };
    play(10);
    // If no widget had taken its pointer, or nothing were drawn, a count of zero would prove
    // little.
    ASSERT_TRUE(look.dragging());
    ASSERT_TRUE(joystick.held());
    ASSERT_GT(list.indices().size(), 0u);

    counting = true;
    // A deliberate allocation, made before the starting count is read so that it does not weigh on
    // the result.
    std::vector<int> probe(3);
    ASSERT_EQ(probe.size(), 3u);
    ASSERT_GT(allocations.load(), 0) << "the counter sees allocations";
    const long before = allocations.load();
    play(120);
    counting = false;
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(look.frameDelta(), Vec2(0, 0));
    EXPECT_GT(slider.value(), 0);
    // Equal text must not cause a new layout, even after 130 rewrites.
    for (Text* label : labels) EXPECT_EQ(label->layoutCount(), 1);
}

}  // namespace
