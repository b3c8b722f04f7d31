#pragma once
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdsManager.h"
#include "core/MessagePopups.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/TempDir.h"

namespace engine {
class Analytics;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Slider;
}

namespace ads_test {

// Records the popups the ad code asks for, in place of the menu's generic popup.
class PopupProbe : public engine::Behaviour, public MessagePopups {
public:
    struct Shown {
        std::string name, heading, description;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;

    bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                   bool) override {
        shown.push_back({name, heading, description});
        return true;
    }
};

// The game's three scenes in small: a splash scene whose ad manager starts up as the shipped one
// does (with the dispatcher's bridge and a popup probe kept across scenes, and the consent popup
// with its age slider), an empty menu and an empty gameplay scene. The SDK is driven, its clock moving with the frames, so its callbacks
// come in the frame they fall due, on the test's thread.
class AdsWorld {
public:
    struct Options {
        engine::ads::SdkSettings sdk = defaultSdk();
        // Threaded, the SDK keeps real time on its own thread and the test waits for it.
        engine::ads::SdkThread::Mode mode = engine::ads::SdkThread::Mode::Driven;
        int consent = 1;  // saved before start-up; -1 leaves the gate open
        int age = 30;     // saved before start-up; -1 saves none
        bool useAppOpenAd = true;
        bool useRewardedInter = true;
    };
    static engine::ads::SdkSettings defaultSdk() {
        engine::ads::SdkSettings s;
        s.latencySeconds = 0.5;
        s.adSeconds = 5;
        return s;
    }
    static constexpr float kStep = 1.0f / 60.0f;

    explicit AdsWorld(Options options);
    AdsWorld() : AdsWorld(Options{}) {}
    ~AdsWorld();

    // Loads the splash scene: the manager starts up. Then `settle` plays on until the menu is in
    // and the start-up's app-open ad has come and gone, every format loaded.
    void start();
    void settle();

    void play(float seconds) { runtime.advanceSeconds(seconds, kStep); }
    // Threaded SDK: frames in real time until `done` holds or `seconds` have passed.
    bool playUntil(const std::function<bool()>& done, float seconds);
    void frames(int count) { runtime.advance(count, kStep); }
    void loadScene(const char* name);
    // The app goes to the background and comes back, a frame apart.
    void backgroundAndBack();

    std::vector<engine::ads::LoadRecord> loadsOf(engine::ads::AdFormat format) const;
    std::vector<std::string> events() const;
    int eventCount(const std::string& name) const;

    engine::ScopedPrefs prefs;
    testing_support::TempDir dir;
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::ads::AdsSdk* sdk = nullptr;
    engine::Analytics* analytics = nullptr;
    AdsManager* ads = nullptr;  // the splash scene's manager, once started
    PopupProbe* popups = nullptr;
    // The splash scene's consent popup and age slider (8 to 60).
    engine::GameObject* consentPopup = nullptr;
    engine::ui::Slider* ageSlider = nullptr;

private:
    Options options_;
};

}  // namespace ads_test
