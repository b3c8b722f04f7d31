/*
 * Runs the loading panel, the popup buttons and the intro panel inside a small game whose scenes
 * are put together in code. A test creates the fixture, which installs the scene source, loads the
 * first scene and runs one frame. It then calls a component's method as a button would, steps the
 * runtime by fixed frames and checks the active scene, the time scale, the captured log or the
 * build counts. Objects belong to the scene that built them, so they are looked up anew after a
 * scene change. The intro's flags are static and outlive a runtime, so the fixture clears them
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "level/Loading.h"
#include "level/LoadingGame_Manager.h"
#include "level/Popup.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Fixed frame length, which turns times into frame counts: 0.75 s is 45 frames and 0.8 s is 48.
constexpr float kStep = 1.0f / 60.0f;

// Splash, Main and Gameplay; each scene holds a loading panel, a popup bound to it and a popup
// without one, plus the ad manager when asked for. Builds are counted per scene.
class PanelScenes : public engine::SceneSource {
public:
    explicit PanelScenes(bool ads, std::map<std::string, int>& builds) : ads_(ads), builds_(builds) {}
    int sceneCount() const override { return 3; }
    // The index is not checked; it must lie in 0 to 2, which matches sceneCount().
    std::string sceneName(int index) const override {
        static const char* names[] = {"Splash", "Main", "Gameplay"};
        return names[index];
    }
    bool build(int index, engine::Scene& scene) override {
        // A scene's first build starts from the zero that operator[] inserts, so the count is 1
        // after it.
        ++builds_[sceneName(index)];
        if (ads_) scene.createObject("AdsManager").addComponent<AdsManager>();
        engine::GameObject& canvas = scene.createObject("Canvas");
        engine::GameObject& panel = scene.createObject("LoadingPanel", &canvas.transform());
        // Switched off before Loading is added, so the panel stays hidden until a load turns it
        // on.
        panel.setActive(false);
        auto& loading = panel.addComponent<Loading>();
        loading.loadingBar.reset(&scene.createObject("Bar", &panel.transform()).addComponent<engine::ui::Image>());
        loading.LoadingCounter.reset(&scene.createObject("Counter", &panel.transform()).addComponent<engine::ui::Text>());
        // This popup gets the panel as its loading reference, while PlainPopup below leaves its
        // own unset and so changes scene directly.
        scene.createObject("Popup", &canvas.transform()).addComponent<Popup>().loading.reset(&panel);
        scene.createObject("PlainPopup", &canvas.transform()).addComponent<Popup>();
        engine::GameObject& intro = scene.createObject("Intro", &canvas.transform());
        intro.addComponent<LoadingGame_Manager>();
        return true;
    }

private:
    bool ads_;
    std::map<std::string, int>& builds_;
};

// A running game standing in Splash, with shortcuts to the objects under the active scene's
// Canvas.
struct Panels {
    explicit Panels(bool ads = true) {
        // Must come before the load below: the intro panel stays hidden if an earlier test left
        // isDisplayed set.
        LoadingGame_Manager::isDisplayed = false;
        LoadingGame_Manager::isClicked = false;
        runtime.scenes().setSource(std::make_unique<PanelScenes>(ads, builds));
        runtime.scenes().loadSceneNow("Splash");
        runtime.frame(kStep);
    }
    // The path is relative to Canvas, so the root AdsManager object cannot be found this way. A
    // wrong path throws instead of returning null, which lets callers use the reference unchecked.
    engine::GameObject& find(std::string_view path) {
        for (engine::GameObject* root : runtime.scenes().activeScene().rootObjects())
            if (root->name() == "Canvas") {
                if (engine::Transform* t = root->transform().find(path)) return t->gameObject();
            }
        throw std::logic_error("no object " + std::string(path));
    }
    Loading& loading() { return *find("LoadingPanel").getComponent<Loading>(); }
    Popup& popup(std::string_view name = "Popup") { return *find(name).getComponent<Popup>(); }
    std::string counter() { return find("LoadingPanel/Counter").getComponent<engine::ui::Text>()->text; }
    std::string scene() { return runtime.scenes().activeScene().name(); }
    void seconds(float s) { runtime.advanceSeconds(s, kStep); }

    // Members are destroyed in reverse order, so the map outlives the runtime, whose scene source
    // holds a reference to it. The log capture is in place before the constructor body loads
    // Splash.
    std::map<std::string, int> builds;
    engine::Runtime runtime;
    engine::LogCapture log;
};

TEST(LoadingPanel, TheCounterShowsAtMostFourCharactersOfThePercentage) {
    struct Case {
        float progress;
        const char* shown;
    };
    // The four characters include the decimal point but not the " %" after them: 0.123456 is
    // 12.3456 percent and shows as 12.3, while 0.5 shows as 50 with no trailing zeros.
    for (auto c : {Case{0, "0 %"}, Case{0.5f, "50 %"}, Case{0.123456f, "12.3 %"}, Case{0.015f, "1.5 %"},
                   Case{0.9f, "90 %"}, Case{1, "100 %"}, Case{0.0001f, "0.01 %"}, Case{0.33333334f, "33.3 %"}}) {
        std::string text;
        Loading::formatProgress(c.progress, text);
        EXPECT_EQ(text, c.shown) << c.progress;
    }
}

TEST(LoadingPanel, WaitsThenAsksForAnInterstitialAndLoadsShowingProgress) {
    Panels p;
    auto* bar = p.find("LoadingPanel/Bar").getComponent<engine::ui::Image>();
    // Any value but zero would do; it lets the check below prove that LoadLevel empties the bar.
    bar->setFillAmount(0.4f);
    p.loading().LoadLevel(1, 0.8f);
    EXPECT_TRUE(p.find("LoadingPanel").activeSelf());
    EXPECT_EQ(p.counter(), "0 %");
    EXPECT_EQ(bar->fillAmount(), 0);

    // What the panel shows at the end of each frame, before the frame's scene switch.
    engine::Ref<engine::ui::Text> counter(p.find("LoadingPanel/Counter").getComponent<engine::ui::Text>());
    std::vector<std::string> shown;
    p.runtime.addHook(engine::FramePhase::Render, [&] {
        // The reference tests false once the counter is gone with its scene, so the last entry
        // stays the one Splash showed.
        if (counter) shown.push_back(counter->text);
    });
    // 45 of the 48 frames of the 0.8 s delay: neither the ad request nor the load may have begun.
    p.seconds(0.75f);
    EXPECT_FALSE(p.log.contains("Add_Miss_Interstitial"));
    EXPECT_FALSE(p.runtime.scenes().isLoading());
    // These three frames complete the delay. The ad is requested, yet the counter still reads 0 %.
    p.seconds(0.05f);
    EXPECT_TRUE(p.log.contains("Add_Miss_Interstitial"));
    EXPECT_EQ(p.scene(), "Splash");
    EXPECT_EQ(shown.back(), "0 %");
    // One frame both shows 90 % and switches to Main, because the switch follows the Render phase.
    p.runtime.frame(kStep);
    EXPECT_EQ(shown.back(), "90 %");
    EXPECT_EQ(p.scene(), "Main");
}

TEST(LoadingPanel, ByNameAndWithoutAnAdManager) {
    Panels p(false);
    // With no ad manager in the scene the load must still go through, here with no delay.
    p.loading().LoadLevel("Gameplay", 0);
    p.runtime.advance(3, kStep);
    EXPECT_EQ(p.scene(), "Gameplay");
    EXPECT_FALSE(p.log.contains("Add_Miss_Interstitial"));
}

TEST(LoadingPanel, OneLoadPerPanelAndAFailedOneClosesThePanel) {
    {
        Panels p;
        p.loading().LoadLevel("Main", 0);
        // Asked for while the first load is pending, so it is ignored: Main opens and Gameplay is
        // never built.
        p.loading().LoadLevel("Gameplay", 0);
        p.runtime.advance(4, kStep);
        EXPECT_EQ(p.scene(), "Main");
        EXPECT_EQ(p.builds["Gameplay"], 0);
    }
    {
        Panels p;
        // No scene has this name, so the load fails: the panel closes, the failure is logged and
        // Splash stays active.
        p.loading().LoadLevel("Nowhere", 0);
        p.runtime.advance(2, kStep);
        EXPECT_FALSE(p.find("LoadingPanel").activeSelf());
        EXPECT_TRUE(p.log.contains("scene 'Nowhere' could not be loaded"));
        EXPECT_EQ(p.scene(), "Splash");
        // The panel can be used again.
        p.loading().LoadLevel(2, 0);
        p.runtime.advance(3, kStep);
        EXPECT_EQ(p.scene(), "Gameplay");
    }
}

TEST(PopupButtons, ChangeSceneThroughTheLoadingPanelAfterADelayOrAtOnceWithout) {
    struct Case {
        const char* popup;
        std::function<void(Popup&)> press;
        const char* scene;
        float before;  // seconds during which the old scene stays
    };
    const Case cases[] = {
        {"Popup", [](Popup& p) { p.buttonHome(); }, "Main", 0.75f},
        {"Popup", [](Popup& p) { p.buttonChangeScene(2); }, "Gameplay", 0.75f},
        {"Popup", [](Popup& p) { p.buttonChangeScene(std::string("Main")); }, "Main", 0.75f},
        {"PlainPopup", [](Popup& p) { p.buttonHome(); }, "Main", 0},
        {"PlainPopup", [](Popup& p) { p.buttonChangeScene(std::string("Gameplay")); }, "Gameplay", 0},
    };
    for (const auto& c : cases) {
        Panels p;
        // A scale other than 1 shows that the button itself restores normal time, before any frame
        // runs.
        p.runtime.setTimeScale(0.5f);
        c.press(p.popup(c.popup));
        EXPECT_EQ(p.runtime.time().timeScale(), 1) << c.popup << " to " << c.scene;
        // Through the panel the old scene must last 0.75 s, and the new one must be there two
        // frames after 0.85 s. Without the panel a single frame is enough.
        if (c.before > 0) {
            p.seconds(c.before);
            EXPECT_EQ(p.scene(), "Splash") << c.popup << " to " << c.scene;
            p.seconds(0.1f);
            p.runtime.advance(2, kStep);
        } else {
            p.runtime.frame(kStep);
        }
        EXPECT_EQ(p.scene(), c.scene) << c.popup;
    }
}

TEST(PopupButtons, RestartBuildsTheActiveSceneAfresh) {
    Panels p;
    p.runtime.scenes().loadSceneNow("Gameplay");
    // Kept for comparing addresses; it is not dereferenced after the restart replaces the scene.
    engine::GameObject* before = &p.find("PlainPopup");
    p.popup("PlainPopup").ButtonRestart();
    p.runtime.frame(kStep);
    EXPECT_EQ(p.scene(), "Gameplay");
    // One build from loadSceneNow and one from the restart.
    EXPECT_EQ(p.builds["Gameplay"], 2);
    EXPECT_NE(&p.find("PlainPopup"), before);
}

TEST(PopupButtons, PauseCloseAndQuit) {
    Panels p;
    Popup& popup = p.popup("PlainPopup");
    // Hidden first, so that the pause has to bring the popup up as well as stop time.
    popup.gameObject().setActive(false);
    popup.buttonGamePause();
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(p.runtime.time().timeScale(), 0);
    popup.ButtonGameUnPause();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(p.runtime.time().timeScale(), 1);
    // Paused again so that buttonClose, like ButtonGameUnPause, has to bring the scale back from
    // 0.
    popup.buttonGamePause();
    popup.buttonClose();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(p.runtime.time().timeScale(), 1);

    popup.buttonExitGame();  // no application service: nothing to quit
    auto& app = p.runtime.services().emplace<engine::Application>(engine::Application::Settings{});
    popup.buttonExitGame();
    EXPECT_TRUE(app.isQuitting());
}

TEST(IntroPanel, ShowsOnlyTheFirstTimeASceneHoldingItStartsInARun) {
    Panels p;
    EXPECT_TRUE(p.find("Intro").activeSelf());
    EXPECT_TRUE(LoadingGame_Manager::isDisplayed);
    p.find("Intro").getComponent<LoadingGame_Manager>()->btnPlayClick();
    EXPECT_FALSE(p.find("Intro").activeSelf());
    // Each load builds a new Intro object, but the static flag is still set, so it hides again,
    // even on returning to Splash.
    for (const char* scene : {"Main", "Splash"}) {
        p.runtime.scenes().loadSceneNow(scene);
        p.runtime.frame(kStep);
        EXPECT_FALSE(p.find("Intro").activeSelf()) << scene;
    }
    // A new run of the application starts with the flag clear.
    Panels next;
    EXPECT_TRUE(next.find("Intro").activeSelf());
}

TEST(IntroPanel, ReleasingTheBackKeyDismissesIt) {
    Panels p;
    auto& input = engine::Input::install(p.runtime, {});
    // Press and release fall in separate frames, so the test can tell a reaction to the release
    // from one to the press.
    input.keyChanged(engine::Key::Escape, true);
    p.runtime.frame(kStep);
    EXPECT_TRUE(p.find("Intro").activeSelf());  // held down: not yet
    input.keyChanged(engine::Key::Escape, false);
    p.runtime.frame(kStep);
    EXPECT_FALSE(p.find("Intro").activeSelf());
}

TEST(IntroPanel, FollowingTheLinkOpensItAndHidesThePanel) {
    Panels p;
    // The application service is added before the click, so the opened address can be read back
    // from it.
    auto& app = p.runtime.services().emplace<engine::Application>(engine::Application::Settings{});
    p.find("Intro").getComponent<LoadingGame_Manager>()->OpenLink("https://games.steadyaim.example/more");
    EXPECT_TRUE(LoadingGame_Manager::isClicked);
    EXPECT_EQ(app.lastOpenedURL(), "https://games.steadyaim.example/more");
    EXPECT_FALSE(p.find("Intro").activeSelf());
}

}  // namespace
