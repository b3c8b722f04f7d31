/*
 * Drives a GenericPopup in a small hand-built scene and checks which panels show after a call, a
 * button press or a stretch of simulated time. The Popups fixture owns the runtime and wires three
 * entries, and each test makes its own so that no panel state carries over. Panels are addressed
 * by index, since two of them share a name.
 */
#include "frontend/GenericPopup.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Two popups named "popup" and one "other", each a panel with a heading, a text and an ok button.
struct Popups {
    Popups() {
        // Filled while inactive, as a scene is built, so the component wakes with its popups.
        engine::GameObject& root = runtime.createObject("Popups");
        root.setActive(false);
        host = &root.addComponent<GenericPopup>();
        for (const char* name : {"popup", "popup", "other"}) {
            GenericPopup::Popup p;
            p.popupName = name;
            engine::GameObject& panel = runtime.createObject(std::string(name) + " panel", &root.transform());
            p.panel.reset(&panel);
            p.heading.reset(&runtime.createObject("Heading", &panel.transform()).addComponent<engine::ui::Text>());
            p.description.reset(&runtime.createObject("Text", &panel.transform()).addComponent<engine::ui::Text>());
            p.btn_ok.reset(&runtime.createObject("Ok", &panel.transform()).addComponent<engine::ui::Button>());
            host->popups.push_back(p);
        }
        root.setActive(true);
        // One frame passes before a test looks, so start-up work that waits for a frame is done
        // too.
        runtime.frame(1.0f / 60);
    }
    bool shown(int i) const { return host->popups[static_cast<std::size_t>(i)].panel->activeSelf(); }

    engine::Runtime runtime;
    // Points at a component living in runtime, so it is usable only as long as this fixture
    // exists.
    GenericPopup* host = nullptr;
};

TEST(GenericPopup, ShowsTheFirstPopupOfTheNameWithItsTextsUntilItsButtonIsPressed) {
    Popups p;
    EXPECT_FALSE(p.shown(0)) << "every panel starts hidden";
    // Entries are matched in list order: index 0 opens, while index 1 of the same name stays
    // hidden.
    ASSERT_TRUE(GenericPopup::instance->ShowPopup("popup", "NETWORK ERROR", "No ad is ready.", false));
    EXPECT_TRUE(p.shown(0));
    EXPECT_FALSE(p.shown(1));
    EXPECT_EQ(p.host->popups[0].heading->text, "NETWORK ERROR");
    EXPECT_EQ(p.host->popups[0].description->text, "No ad is ready.");
    // Well past the three seconds after which a disabling popup closes, so passing false really
    // means no timer.
    p.runtime.advanceSeconds(10, 1.0f / 60);
    EXPECT_TRUE(p.shown(0)) << "stays until dismissed";
    p.host->popups[0].btn_ok->press();
    EXPECT_FALSE(p.shown(0));
}

TEST(GenericPopup, ADisablingPopupClosesItselfAfterThreeSeconds) {
    Popups p;
    p.host->ShowPopup("other", "", "", true);
    // Open at 2.9 s and closed at 3.1 s: the two checks bracket the delay without depending on the
    // exact frame.
    p.runtime.advanceSeconds(2.9f, 1.0f / 60);
    EXPECT_TRUE(p.shown(2));
    p.runtime.advanceSeconds(0.2f, 1.0f / 60);
    EXPECT_FALSE(p.shown(2));
}

TEST(GenericPopup, AnUnknownNameShowsNothingAndSaysSo) {
    Popups p;
    engine::LogCapture log;
    // "null" is an ordinary four-letter text here, not a null pointer, and is refused like any
    // unknown name.
    for (const char* name : {"missing", "null"}) {
        EXPECT_FALSE(p.host->ShowPopup(name, "", "", false));
        EXPECT_TRUE(log.contains(std::string("popup ") + name + " not available."));
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.shown(i));
}

}  // namespace
