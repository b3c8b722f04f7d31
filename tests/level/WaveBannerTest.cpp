/*
 * Plays the wave banner and the story typewriter in a small runtime and checks the texts, active
 * flags and log lines they leave. Both scene builders keep an object switched off while its
 * component is filled in, so that setActive(true) is the moment the behaviour starts. After that,
 * time moves only when a test calls advanceSeconds or frame, which lets a test stop just before
 * and just after a wait ends.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "level/TextForNextWave.h"
#include "level/TyperWriter.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Counts the enables of the banner, so a restart of its animation shows.
class EnableCounter : public engine::Behaviour {
public:
    void onEnable() override { ++enables; }
    int enables = 0;
};

struct Banner {
    Banner() {
        engine::GameObject& canvas = runtime.createObject("Canvas");
        banner = &runtime.createObject("Banner", &canvas.transform());
        counter = &banner->addComponent<EnableCounter>();
        text = &runtime.createObject("Text", &banner->transform()).addComponent<engine::ui::Text>();
        previous = &runtime.createObject("Wave 1");
        wave = &runtime.createObject("Wave 2");
        // Switched off before the component is added, so nothing runs until a test has changed the
        // fields it needs and activates the wave itself.
        wave->setActive(false);
        component = &wave->addComponent<TextForNextWave>();
        component->lastWaveobj.reset(previous);
        component->waveText.reset(text);
        component->waveMessage = "WAVE 2: the barn";
    }
    engine::Runtime runtime;
    // These pointers refer to objects created by the runtime above and are of use only as long as
    // it exists.
    engine::GameObject* banner;
    EnableCounter* counter;
    engine::ui::Text* text;
    engine::GameObject* previous;
    engine::GameObject* wave;
    TextForNextWave* component;
};

TEST(WaveBanner, StartingTheWaveShowsItsMessageAndHidesThePreviousWave) {
    struct Case {
        bool firstWave;
        bool withText;
        bool previousHidden;
    };
    // A first wave leaves the previous object showing, and a missing text leaves the banner alone
    // but still hides the previous wave.
    for (auto c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, true}}) {
        Banner b;
        b.component->isfirstwave = c.firstWave;
        if (!c.withText) b.component->waveText.reset();
        // The banner is active from its creation, so its counter may have moved already; the test
        // compares with this value instead of zero.
        const int enablesBefore = b.counter->enables;
        engine::LogCapture log;
        b.wave->setActive(true);
        EXPECT_EQ(b.previous->activeSelf(), !c.previousHidden) << c.firstWave << c.withText;
        EXPECT_EQ(b.text->text, c.withText ? "WAVE 2: the barn" : "");
        // One more enable, together with the banner being active below, means it was turned off
        // and on again exactly once.
        EXPECT_EQ(b.counter->enables, enablesBefore + (c.withText ? 1 : 0));
        EXPECT_TRUE(b.banner->activeSelf());
        EXPECT_TRUE(log.contains("--"));
        EXPECT_TRUE(b.component->isInvoking("Animate"));
    }
}

TEST(WaveBanner, HidesThePreviousWaveEvenIfItIsHiddenAlreadyAndOnEveryStart) {
    Banner b;
    b.previous->setActive(false);
    b.wave->setActive(true);
    EXPECT_FALSE(b.previous->activeSelf());
    b.wave->setActive(false);
    // The previous wave is shown again by hand, so a component that hid it only on its first start
    // would fail here.
    b.previous->setActive(true);
    b.wave->setActive(true);
    EXPECT_FALSE(b.previous->activeSelf());
}

// A banner placed around its own wave turns the component off and on; that must not recurse.
TEST(WaveBanner, ABannerThatHoldsTheComponentRestartsOnce) {
    engine::Runtime runtime;
    engine::GameObject& banner = runtime.createObject("Banner");
    banner.setActive(false);
    auto& text = runtime.createObject("Text", &banner.transform()).addComponent<engine::ui::Text>();
    auto& component = banner.addComponent<TextForNextWave>();
    component.waveText.reset(&text);
    component.waveMessage = "FINAL WAVE";
    component.isfirstwave = true;
    engine::LogCapture log;
    banner.setActive(true);
    EXPECT_EQ(text.text, "FINAL WAVE");
    // Each start logs this marker, so a nested restart caused by switching its own object would
    // give a count above one.
    EXPECT_EQ(log.count("--"), 1);
}

struct Typed {
    explicit Typed(std::string story, float timer) {
        engine::GameObject& object = runtime.createObject("Story");
        // The text and the timer must be in place before activation, because typing begins there
        // and takes the story from the text component.
        object.setActive(false);
        text = &object.addComponent<engine::ui::Text>();
        text->text = std::move(story);
        object.addComponent<TyperWriter>().textTimer = timer;
        object.setActive(true);
    }
    engine::Runtime runtime;
    engine::ui::Text* text;
};

TEST(Typewriter, TypesOneCharacterPerWaitFromTheStart) {
    Typed t("Go!", 0.5f);
    EXPECT_EQ(t.text->text, "G");
    // The first letter needs no wait. At 0.49 s the first wait of 0.5 s is still running, at 0.51
    // s it is over, and 1.01 s is past the second.
    t.runtime.advanceSeconds(0.49f, kStep);
    EXPECT_EQ(t.text->text, "G");
    t.runtime.advanceSeconds(0.02f, kStep);
    EXPECT_EQ(t.text->text, "Go");
    t.runtime.advanceSeconds(0.5f, kStep);
    EXPECT_EQ(t.text->text, "Go!");
    // Text written by another component while typing is extended by what is left.
    Typed u("abc", 1);
    // The "a" typed at the start is overwritten; "b" and "c" follow after one and two seconds and
    // are appended to the "X".
    u.text->text = "X";
    u.runtime.advanceSeconds(2.01f, kStep);
    EXPECT_EQ(u.text->text, "Xbc");
}

TEST(Typewriter, NoDelayTypesACharacterAFrameAndAnEmptyTextEndsAtOnce) {
    Typed t("héllo", 0);
    // The é takes two bytes in UTF-8 but must arrive in one step. The full word stands twice
    // because a further frame adds nothing.
    const char* expected[] = {"h", "hé", "hél", "héll", "héllo", "héllo"};
    for (const char* e : expected) {
        EXPECT_EQ(t.text->text, e);
        t.runtime.frame(kStep);
    }
    Typed empty("", 0.1f);
    EXPECT_EQ(empty.text->text, "");
    // No frame has run yet, so the routine must end during activation when there is nothing to
    // type.
    EXPECT_EQ(empty.runtime.routines().runningCount(), 0);
}

TEST(Typewriter, TypingStopsWhenTheGameStandsStill) {
    Typed t("abc", 0.1f);
    t.runtime.setTimeScale(0);
    // One second would cover every 0.1 s wait, but a time scale of zero stops them; the "a" was
    // typed at activation.
    t.runtime.advanceSeconds(1, kStep);
    EXPECT_EQ(t.text->text, "a");
}

}  // namespace
