/*
 * Plays the move, scale, rotate and fade effects frame by frame and checks the element at chosen
 * moments. Element adds the effect to a hidden object and configures it there; show then starts or
 * stops it, and seconds moves time on. What the tests share is the life of an effect: showing
 * starts it afresh, and hiding a moved or scaled element puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "frontend/SimpleFade.h"
#include "frontend/SimpleMove.h"
#include "frontend/SimpleRotate.h"
#include "frontend/SimpleScale.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// An element set up while hidden, as a scene builds it, then shown.
template <class Effect>
struct Element {
    engine::Runtime runtime;
    engine::GameObject& object = runtime.createObject("Element");
    engine::ui::RectTransform& rect = object.addComponent<engine::ui::RectTransform>();
    Effect* effect = nullptr;

    template <class Setup>
    explicit Element(Setup setup) {
        // Hidden before the effect is added, so setup can fill in its fields before it is first
        // enabled.
        object.setActive(false);
        // Set before the effect is added, since this is the place a move starts from and returns
        // to.
        rect.anchoredPosition = {10, 20};
        effect = &object.addComponent<Effect>();
        setup(*effect);
    }
    void show(bool shown) { object.setActive(shown); }
    void seconds(float s) { runtime.advanceSeconds(s, kStep); }
};

TEST(SimpleMove, EachShowingWaitsThenSlidesFromWhereTheElementWasCreated) {
    Element<SimpleMove> e([](SimpleMove& m) {
        m.finalPosition = {110, 20, 0};
        m.time = 0.5f;
        m.easeType = engine::tween::Ease::linear;
    });
    // The second showing catches an effect that runs only once or starts from where the last one
    // ended.
    for (int showing = 0; showing < 2; ++showing) {
        e.show(true);
        e.seconds(0.4f);
        EXPECT_FLOAT_EQ(e.rect.anchoredPosition.x, 10) << "still waiting, showing " << showing;
        // 0.75 s in all. After a wait of 0.5 s the slide is 0.25 s into its 0.5 s, so x is 10 +
        // 100 × 0.5 = 60. One frame moves it by about 3.3, which the tolerance of 4 covers.
        e.seconds(0.35f);
        EXPECT_NEAR(e.rect.anchoredPosition.x, 60, 4) << "half way, showing " << showing;
        e.seconds(0.3f);
        EXPECT_FLOAT_EQ(e.rect.anchoredPosition.x, 110);
        e.show(false);
        EXPECT_FLOAT_EQ(e.rect.anchoredPosition.x, 10) << "put back when hidden";
    }
}

TEST(SimpleScale, OnceEndsAtTheFinalSizeUntilHiddenAndALoopKeepsPulsing) {
    for (const bool loop : {false, true}) {
        Element<SimpleScale> e([loop](SimpleScale& s) {
            s.finalSize = {2, 2, 1};
            s.time = 0.5f;
            s.isLoop = loop;
        });
        e.show(true);
        // 0.1 s past the end of the 0.5 s growth: a single run rests at 2, while a loop is already
        // shrinking and lies between 1 and 2.
        e.seconds(0.6f);
        const float x = e.object.transform().localScale().x;
        if (!loop) {
            EXPECT_FLOAT_EQ(x, 2);
            e.seconds(2);
            EXPECT_FLOAT_EQ(e.object.transform().localScale().x, 2) << "stays there";
        } else {
            EXPECT_LT(x, 2) << "on its way back";
            EXPECT_GT(x, 1);
        }
        e.show(false);
        EXPECT_FLOAT_EQ(e.object.transform().localScale().x, 1) << (loop ? "loop" : "once");
    }
}

TEST(SimpleRotate, TheDefaultSwingsAFullTurnInTwoSecondsThenBack) {
    // Nothing is set, so the component's own defaults are what is tested.
    Element<SimpleRotate> e([](SimpleRotate&) {});
    e.show(true);
    e.seconds(1.0f);
    const float midway = e.object.transform().eulerAngles().y;
    EXPECT_GT(std::abs(midway), 1.0f) << "turning";
    e.seconds(1.0f);
    // A full turn: back to facing as it started; then the swing runs backwards.
    EXPECT_NEAR(std::abs(std::remainder(e.object.transform().eulerAngles().y, 360.0f)), 0, 1.0f);
    e.seconds(1.0f);
    EXPECT_GT(std::abs(e.object.transform().eulerAngles().y), 1.0f);
}

TEST(SimpleFade, FadesTheWholeElementInEachTimeItIsShown) {
    Element<SimpleFade> e([](SimpleFade& f) { f.time = 0.5f; });
    e.show(true);
    // The test adds no CanvasGroup, so finding one shows that the effect supplied it.
    auto* group = e.object.getComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // No frame has run since show, so the element is transparent before it could be drawn once at
    // full strength.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    e.seconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    e.show(false);
    e.show(true);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "again from the start";
}

}  // namespace
