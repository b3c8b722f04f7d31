/*
 * Checks single toggles and toggle groups by what they report and the state they end in. A fixture
 * owns the runtime and a journal shared by its toggles; each listener appends a line, and a test
 * takes the lines out to compare their content and order. The radio fixture builds three toggles
 * under one group and runs a frame so that the group can settle before a test acts. Silent changes
 * are proved by an empty journal together with the expected states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace engine;
using engine::ui::Image;
using engine::ui::Toggle;
using engine::ui::ToggleGroup;

namespace {

constexpr float kStep = 1.0f / 60;

// Toggles that write "name=on|off" into one journal whenever they notify.
struct ToggleFixture {
    Runtime runtime;
    std::vector<std::string> journal;

    Toggle& make(const std::string& name, bool on, Transform* parent = nullptr) {
        GameObject& object = runtime.createObject(name, parent);
        auto& toggle = object.addComponent<Toggle>();
        // The starting state goes in without notifying, so the journal holds only changes made
        // later.
        toggle.setIsOnWithoutNotify(on);
        // The name is captured by value because the parameter is gone once this returns; the
        // captured fixture pointer means the fixture must not be copied or moved while its toggles
        // live.
        toggle.onValueChanged.addListener(
            [this, name](const Arg& v) { journal.push_back(name + (std::get<bool>(v) ? "=on" : "=off")); });
        return toggle;
    }
    // Empties the journal as it returns it, so each expectation sees only the lines since the last
    // take.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST(Toggle, NotifiesEachChangeAndAClickFlipsIt) {
    ToggleFixture f;
    Toggle& sound = f.make("sound", false);
    auto& mark = f.runtime.createObject("Checkmark", &sound.transform()).addComponent<Image>();
    sound.graphic = &mark;

    sound.setIsOn(true);
    // Setting the value it already has adds no line: the second "sound=on" expected at the end
    // comes from the first press, after the silent switch to off.
    sound.setIsOn(true);
    EXPECT_TRUE(mark.enabled()) << "the check mark shows while on";
    sound.setIsOnWithoutNotify(false);
    EXPECT_FALSE(mark.enabled());
    sound.press();
    EXPECT_TRUE(sound.isOn());
    sound.interactable = false;
    sound.press();
    EXPECT_TRUE(sound.isOn()) << "a locked toggle ignores clicks";
    sound.setIsOn(false);
    EXPECT_FALSE(sound.isOn()) << "code still switches a locked toggle";
    EXPECT_EQ(f.take(), (Lines{"sound=on", "sound=on", "sound=off"}));
}

// Three radio buttons under one group object.
struct RadioFixture : ToggleFixture {
    // The initialisers run in declaration order after the base, so the runtime exists before the
    // panel, and the panel before its group.
    GameObject& panel = runtime.createObject("Quality");
    ToggleGroup& group = panel.addComponent<ToggleGroup>();
    Toggle* low = nullptr;
    Toggle* mid = nullptr;
    Toggle* high = nullptr;
    Lines settled;  // what was told while the group formed and started

    // With `groupWaits` the group is enabled only after the toggles joined, as when it sits
    // on an object that shows later.
    RadioFixture(bool lowOn, bool midOn, bool highOn, bool groupWaits = false) {
        // Must precede the joins, because a group that is on enforces a single choice at each
        // join, while one that is off lets several toggles stay on.
        group.setEnabled(!groupWaits);
        low = &make("low", lowOn, &panel.transform());
        mid = &make("mid", midOn, &panel.transform());
        high = &make("high", highOn, &panel.transform());
        for (Toggle* t : {low, mid, high}) t->setGroup(&group);
        group.setEnabled(true);
        // The first frame lets the group start and settle its states; anything told up to then
        // goes to `settled`, which leaves the journal empty for the test.
        runtime.frame(kStep);
        settled = take();
    }
    Lines states() const {
        return {std::string("low=") + (low->isOn() ? "on" : "off"), std::string("mid=") + (mid->isOn() ? "on" : "off"),
                std::string("high=") + (high->isOn() ? "on" : "off")};
    }
};

TEST(ToggleGroup, TurningOneOnTurnsTheOthersOffAndTheOneOnStaysOn) {
    RadioFixture f(true, false, false);
    f.mid->press();
    // The toggle being replaced reports before the new one does.
    EXPECT_EQ(f.take(), (Lines{"low=off", "mid=on"}));
    // Both the click and the direct call are refused, and neither notifies.
    f.mid->press();
    f.mid->setIsOn(false);
    EXPECT_TRUE(f.mid->isOn()) << "without switch-off the one that is on stays on";
    EXPECT_TRUE(f.take().empty());

    f.group.allowSwitchOff = true;
    f.mid->press();
    EXPECT_EQ(f.states(), (Lines{"low=off", "mid=off", "high=off"}));
    f.high->setIsOn(true);
    // The first line comes from the press above, as the journal was not taken in between; turning
    // on "high" adds only its own line.
    EXPECT_EQ(f.take(), (Lines{"mid=off", "high=on"}));
}

TEST(ToggleGroup, SetAllTogglesOffWorksEvenWithoutSwitchOff) {
    RadioFixture f(false, true, false);
    f.group.setAllTogglesOff();
    EXPECT_EQ(f.take(), (Lines{"mid=off"}));
    EXPECT_FALSE(f.group.anyTogglesOn());
    EXPECT_FALSE(f.group.allowSwitchOff);
}

TEST(ToggleGroup, StartPutsTheStatesRightSilently) {
    struct Case {
        const char* what;
        bool low, mid, high, groupWaits;
        Lines states;
    };
    // With "mid" and "high" both on, the outcome depends on when the group woke: a late group
    // keeps "mid", the first in order, while an enabled one lets "high" replace "mid" as it joins.
    const Case cases[] = {
        {"none on: the first turns on", false, false, false, false, {"low=on", "mid=off", "high=off"}},
        {"joined while the group was off: the first that is on stays on", false, true, true, true,
         {"low=off", "mid=on", "high=off"}},
        {"joined while the group was on: the last to join took over", false, true, true, false,
         {"low=off", "mid=off", "high=on"}},
    };
    for (const auto& c : cases) {
        RadioFixture f(c.low, c.mid, c.high, c.groupWaits);
        EXPECT_EQ(f.states(), c.states) << c.what;
        EXPECT_TRUE(f.settled.empty()) << c.what;
    }
}

TEST(ToggleGroup, AnEnabledToggleThatIsOnTakesOverWhenItJoinsOrComesBack) {
    RadioFixture f(true, false, false);
    f.high->gameObject().setActive(false);
    f.high->setIsOn(true);  // outside the group while hidden
    EXPECT_TRUE(f.low->isOn());
    // Reactivation brings "high" back into the group already on, so it takes over from "low".
    f.high->gameObject().setActive(true);
    EXPECT_EQ(f.states(), (Lines{"low=off", "mid=off", "high=on"}));

    f.mid->setGroup(nullptr);
    f.mid->setIsOn(true);
    EXPECT_TRUE(f.high->isOn()) << "a toggle that left the group no longer affects it";
}

TEST(ToggleGroup, AnInactiveGroupLeavesItsTogglesIndependent) {
    RadioFixture f(true, false, false);
    f.group.setEnabled(false);
    // Neither rule holds now: "mid" turns on beside "low", and "low" may then turn off although
    // switch-off was never allowed.
    f.mid->setIsOn(true);
    f.low->setIsOn(false);
    EXPECT_EQ(f.states(), (Lines{"low=off", "mid=on", "high=off"}));
}

}  // namespace
