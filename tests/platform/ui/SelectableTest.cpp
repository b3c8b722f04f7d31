/*
 * Tests whether a button may be clicked, which state and tint it shows, and how canvas groups
 * above it change its alpha and its raycasts. A small menu tree is built anew for each scenario,
 * with two groups above one button. A click is counted twice, through a binding by method name and
 * through a listener added in code, so both ways of delivery are checked together.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::SelectionState;

namespace {

// Stands for a game component with a handler bound to the button in scene data.
class ClickTarget : public Behaviour {
public:
    int clicks = 0;
    void OnClickPlay() { ++clicks; }
};
// The binding in MenuFixture names the method by string, so it can be called only if it is
// registered under the same text.
STEADY_REGISTER(ClickTarget) { r.method("OnClickPlay", &ClickTarget::OnClickPlay); }

// Menu (CanvasGroup) > Panel (CanvasGroup) > Play (Button, bound to a ClickTarget).
struct MenuFixture {
    // Members are initialised in the order they are declared, and each object needs the runtime
    // and its parent before it, so the order of these lines matters.
    Runtime runtime;
    GameObject& menu = runtime.createObject("Menu");
    CanvasGroup& menuGroup = menu.addComponent<CanvasGroup>();
    GameObject& panel = runtime.createObject("Panel", &menu.transform());
    CanvasGroup& panelGroup = panel.addComponent<CanvasGroup>();
    GameObject& play = runtime.createObject("Play", &panel.transform());
    Button& button = play.addComponent<Button>();
    ClickTarget& target = runtime.createObject("Controller").addComponent<ClickTarget>();
    int listened = 0;

    MenuFixture() {
        button.onClick.bindings.push_back({Ref<Behaviour>(&target), "OnClickPlay", {}, false});
        // The listener captures this, so the fixture must stay where it was built; a copy would
        // still count into the first one.
        button.onClick.addListener([this](const Arg&) { ++listened; });
    }
};

TEST(Button, PressRaisesOnClickOnlyWhenActiveEnabledAndInteractableThroughItsGroups) {
    struct Case {
        const char* what;
        std::function<void(MenuFixture&)> arrange;
        bool clicks;
    };
    // A lock anywhere in the chain of groups blocks the click, unless a group nearer to the button
    // ignores its parents. That flag cuts off only what lies above its group: the same group, or
    // one below it, can still lock.
    const Case cases[] = {
        {"as built", [](MenuFixture&) {}, true},
        {"button not interactable", [](MenuFixture& f) { f.button.interactable = false; }, false},
        {"button component disabled", [](MenuFixture& f) { f.button.setEnabled(false); }, false},
        {"button object hidden", [](MenuFixture& f) { f.play.setActive(false); }, false},
        {"parent dialog hidden", [](MenuFixture& f) { f.menu.setActive(false); }, false},
        {"outer group not interactable", [](MenuFixture& f) { f.menuGroup.interactable = false; }, false},
        {"group on the button's own object not interactable",
         [](MenuFixture& f) { f.play.addComponent<CanvasGroup>().interactable = false; }, false},
        {"locking group disabled", [](MenuFixture& f) {
             f.menuGroup.interactable = false;
             f.menuGroup.setEnabled(false);
         }, true},
        {"inner group ignores the locked outer one", [](MenuFixture& f) {
             f.menuGroup.interactable = false;
             f.panelGroup.ignoreParentGroups = true;
         }, true},
        {"a locked group below one that ignores its parents still locks", [](MenuFixture& f) {
             f.menuGroup.ignoreParentGroups = true;
             f.panelGroup.interactable = false;
         }, false},
    };
    for (const auto& c : cases) {
        // A new fixture per case keeps the locks of one case out of the next and starts both
        // counters at 0.
        MenuFixture f;
        c.arrange(f);
        f.button.press();
        EXPECT_EQ(f.target.clicks, c.clicks ? 1 : 0) << c.what;
        EXPECT_EQ(f.listened, c.clicks ? 1 : 0) << c.what;
    }
}

TEST(Button, StateIsDisabledWhileAGroupLocksItAndPointerStateClearsWhenHidden) {
    MenuFixture f;
    f.button.setPointerState(SelectionState::Pressed);
    EXPECT_EQ(f.button.state(), SelectionState::Pressed);
    EXPECT_EQ(f.button.tint(), f.button.pressedColor);

    // The lock hides the pointer state without erasing it, so Pressed is back as soon as the group
    // is interactable again.
    f.menuGroup.interactable = false;  // the quit dialog opened over the menu
    EXPECT_FALSE(f.button.isInteractable());
    EXPECT_EQ(f.button.state(), SelectionState::Disabled);
    EXPECT_EQ(f.button.tint(), f.button.disabledColor);
    f.menuGroup.interactable = true;
    EXPECT_EQ(f.button.state(), SelectionState::Pressed);

    f.panel.setActive(false);
    f.panel.setActive(true);
    EXPECT_EQ(f.button.state(), SelectionState::Normal) << "a hidden button lost its pointer";

    // Asking for Disabled while nothing locks the button leaves it Normal.
    f.button.setPointerState(SelectionState::Disabled);
    f.button.interactable = true;
    EXPECT_EQ(f.button.state(), SelectionState::Normal) << "Disabled is derived, never stored";
}

TEST(CanvasGroup, AlphaMultipliesDownTheTreeAndRaycastsFollowTheGroups) {
    MenuFixture f;
    auto& icon = f.play.addComponent<Image>();
    icon.color = Color{1, 0, 0, 0.8f};
    f.menuGroup.alpha = 0.5f;
    f.panelGroup.alpha = 0.5f;
    // 0.8 * 0.5 * 0.5 = 0.2: the image's own alpha times both groups. Red stays 1, so groups fade
    // alpha and leave the colour alone.
    EXPECT_FLOAT_EQ(icon.effectiveColor().a, 0.2f);
    EXPECT_FLOAT_EQ(icon.effectiveColor().r, 1);

    // The outer 0.5 drops out, leaving 0.8 * 0.5 = 0.4.
    f.panelGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(icon.effectiveColor().a, 0.4f);

    // The panel still ignores the menu here, so its own alpha decides the result, clamped to 0..1.
    f.panelGroup.alpha = 1.6f;  // an overshooting tween
    EXPECT_FLOAT_EQ(CanvasGroup::effectOn(f.play).alpha, 1);
    f.panelGroup.alpha = -0.3f;
    EXPECT_FLOAT_EQ(CanvasGroup::effectOn(f.play).alpha, 0);

    EXPECT_TRUE(icon.isRaycastTarget());
    f.panelGroup.blocksRaycasts = false;
    EXPECT_FALSE(icon.isRaycastTarget());
    f.panelGroup.blocksRaycasts = true;
    // Both the image's own flag and its groups must allow raycasts; here the groups do and the
    // flag does not.
    icon.raycastTarget = false;
    EXPECT_FALSE(icon.isRaycastTarget());
}

}  // namespace
