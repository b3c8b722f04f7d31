/*
 * Exercises small popup and menu-button components on bare objects, calling their handlers
 * directly instead of loading a scene and tapping. The Popups fixture supplies the runtime, the
 * assets of the data folder and the application that remembers the last address opened. Results
 * are read from whether an object is active and from that address, so every case builds a new
 * fixture to start with neither an address nor an ad manager.
 */
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "frontend/MainMenuButton.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/_MoreGames.h"
#include "frontend/facebook.h"
#include "platform/app/Application.h"
#include "platform/scene_io/AssetLoaders.h"
#include "support/TempDir.h"

namespace {

struct Popups {
    Popups() { engine::AssetKinds::installAll(runtime, testing_support::dataDir()); }
    engine::GameObject& popup(const char* name) {
        engine::GameObject& o = runtime.createObject(name);
        return o;
    }
    engine::Runtime runtime;
    // Has to stay below runtime: members are built in the order they are declared, and this
    // initializer asks runtime for its services. Both are ready when the constructor body installs
    // the assets.
    engine::Application& app = runtime.services().emplace<engine::Application>(engine::Application::Settings{});
};

// Without an ad manager the pages that raise its flag stay closed; the popups still close.
TEST(MenuPopups, OutsidePagesOpenOnlyWithAnAdManagerAndEveryNoCloses) {
    for (const bool ads : {false, true}) {
        Popups p;
        // Nothing hands the manager to the popups; it only has to exist in the runtime before
        // their buttons are pressed.
        AdsManager* manager = ads ? &p.runtime.createObject("Ads").addComponent<AdsManager>() : nullptr;
        engine::GameObject& more = p.popup("More Games");
        auto& moreGames = more.addComponent<_MoreGames>();
        engine::GameObject& privacy = p.popup("Privacy");
        auto& policy = privacy.addComponent<PrivacyPolicy>();

        moreGames.btnYes();
        // Without a manager this popup stays open after yes, and with one it closes; the privacy
        // popup below closes either way.
        EXPECT_EQ(more.activeSelf(), !ads) << ads;
        policy.btnYes();
        EXPECT_FALSE(privacy.activeSelf()) << "closes in every case";
        if (ads) {
            EXPECT_TRUE(manager->showingAd);
            EXPECT_EQ(p.app.lastOpenedURL(), "https://www.steadyaim.example/privacy");
        } else {
            EXPECT_EQ(p.app.lastOpenedURL(), "");
        }
        // Shown again because yes may already have hidden it, and then the check on no would pass
        // without no doing anything.
        more.setActive(true);
        moreGames.btnNo();
        EXPECT_FALSE(more.activeSelf());
    }
}

TEST(MenuPopups, TheMenuButtonsShowTheirPopupsAndTheSocialPopupOnlyCloses) {
    Popups p;
    engine::GameObject& more = p.popup("More Games");
    engine::GameObject& privacy = p.popup("Privacy");
    // Both start hidden, so being active later can only come from the clicks.
    more.setActive(false);
    privacy.setActive(false);
    auto& buttons = p.runtime.createObject("Buttons").addComponent<MainMenuButton>();
    buttons.popupMoreGame.reset(&more);
    buttons.popupPrivcyPolicy.reset(&privacy);
    buttons.MoreGamesClick();
    buttons.PrivcyPolicyClick();
    buttons.RateusClick();  // no prompt in this scene: nothing happens
    buttons.FacebookClick();
    EXPECT_TRUE(more.activeSelf());
    EXPECT_TRUE(privacy.activeSelf());
    engine::GameObject& social = p.popup("Social");
    social.addComponent<facebook>().btnNo();
    EXPECT_FALSE(social.activeSelf());
}

}  // namespace
