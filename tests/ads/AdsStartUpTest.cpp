#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "AdsWorld.h"
#include "ads/MainThreadHandleWork.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine::ads;

namespace {

constexpr float frame = 1.0f / 60;

// The splash scene's manager with its consent popup, age slider and label, on a driven SDK.
struct StartUp : ::testing::Test {
    StartUp() {
        engine::Log::setConsole(false);
        sdk = &AdsSdk::install(runtime, {SdkThread::Mode::Driven, SdkSettings{}, {}});
        auto& object = runtime.createObject("AdsManager");
        object.addComponent<MainThreadHandleWork>();
        popup = &runtime.createObject("Consent");
        // Closed at first, so that an open popup in a test is the manager's doing.
        popup->setActive(false);
        slider = &runtime.createObject("Age").addComponent<engine::ui::Slider>();
        // The range holds the ages that the tests set on the slider, 12 to 19.
        slider->setMinValue(8);
        slider->setMaxValue(60);
        label = &runtime.createObject("AgeLabel").addComponent<engine::ui::Text>();
        ads = &object.addComponent<AdsManager>();
        ads->adsConsentPopup.reset(popup);
        ads->AgeSlider.reset(slider);
        ads->AgeValue.reset(label);
    }
    // The console switch is shared by the whole process, so it is put back for the tests that
    // follow.
    ~StartUp() override { engine::Log::setConsole(true); }

    // Declared before the runtime, so it is built first and destroyed last, and covers preferences
    // written while the runtime closes.
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    AdsSdk* sdk = nullptr;
    AdsManager* ads = nullptr;
    engine::GameObject* popup = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Text* label = nullptr;
    engine::LogCapture log;
};

TEST_F(StartUp, UnansweredTheGateIsShownAndTheSdkWaitsForTheAnswer) {
    ads->StartUp();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(log.contains("Splash_Scene"));
    runtime.advanceSeconds(5);
    sdk->thread().runAll();
    EXPECT_FALSE(sdk->initialized());
    // The app-open load is the one request made before the answer, and a plain one.
    const auto loads = sdk->loads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].format, AdFormat::AppOpen);
    EXPECT_TRUE(loads[0].request.extras.empty());
    EXPECT_TRUE(loads[0].partnerConsent.empty()) << "no partner has been told anything yet";
    EXPECT_TRUE(log.contains("-------------------------Ad Privacy policy from sheet"));
}

TEST_F(StartUp, AKnownAnswerStartsTheSdkWithItsPrivacySettingsAndAsksForTheFirstAds) {
    struct Case {
        int age;
        ChildDirectedTag tag;
        const char* restricted;
    };
    // The child boundary lies between the first two cases: 12 is tagged as child-directed and
    // age-restricted, 13 is neither. 16 and 40 show that nothing changes again further up.
    for (const Case& c : {Case{12, ChildDirectedTag::True, "true"}, Case{13, ChildDirectedTag::False, "false"},
                          Case{16, ChildDirectedTag::False, "false"}, Case{40, ChildDirectedTag::False, "false"}}) {
        // Each case has its own preferences, so the age and answer of the one before do not carry
        // over.
        engine::ScopedPrefs own;
        AdsManager::PlayerAge(c.age);
        AdsManager::PlayerAcceptConcent(1);
        ads->StartUp();
        EXPECT_FALSE(popup->activeSelf()) << c.age;
        EXPECT_EQ(sdk->requestConfiguration().tagForChildDirectedTreatment, c.tag) << c.age;
        EXPECT_TRUE(log.contains("LoadNextScene called"));
        // The SDK's work runs first and the frame second, so that anything it passes to the main
        // loop is done before the checks.
        sdk->thread().runAll();
        runtime.frame(frame);
        EXPECT_TRUE(log.contains("Initialization complete")) << c.age;
        const auto loads = sdk->loads();
        ASSERT_FALSE(loads.empty()) << c.age;
        // Requests pile up over the cases, so the last one is read to get this case's settings.
        EXPECT_EQ(loads.back().partnerConsent.at("appLovin.isAgeRestrictedUser"), c.restricted) << c.age;
        // Without this, lines from this case would satisfy the next one's checks.
        log.clear();
    }
}

TEST_F(StartUp, BelowSixteenTheConsentIsRefusedWithoutAskingAndTheSdkStarts) {
    ads->StartUp();
    // StartUp() has opened the popup for the age gate. Closing it by hand means that an open popup
    // further down could only be the consent question.
    popup->setActive(false);
    slider->setValue(15);
    ads->OnAgeChange();
    ads->CheckAge();
    // 0 is a refusal, distinct from the -1 of a question not yet answered and the 1 of an
    // acceptance.
    EXPECT_EQ(AdsManager::PlayerAcceptConcent(), 0);
    EXPECT_EQ(AdsManager::PlayerAge(), 15);
    EXPECT_FALSE(popup->activeSelf()) << "no consent question";
    EXPECT_TRUE(log.contains("Splash_Scene"));
    // No time has passed since CheckAge(), so the delayed call is still pending.
    EXPECT_TRUE(ads->isInvoking("DeleyedForNextScane"));
}

TEST_F(StartUp, SixteenOrMoreAsksForConsentAndTheAnswerShapesEveryRequest) {
    ads->StartUp();
    slider->setValue(16);
    ads->CheckAge();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(AdsManager::PlayerAcceptConcent(), -1);
    ads->SetConsent(true);
    EXPECT_EQ(AdsManager::PlayerAcceptConcent(), 1);
    const auto request = ads->CreateAdRequest();
    EXPECT_EQ(request.extras.at("rdp"), "1");
    // Loaded only to see what the request becomes: the SDK records the partner settings at the
    // call, so its thread need not run and the callback can be empty.
    RewardedAd::load(*sdk, "unit", request, [](auto, auto) {});
    const auto consent = sdk->loads().back().partnerConsent;
    for (const char* key : {"ironSource.consent", "dtExchange.gdprConsent", "appLovin.hasUserConsent",
                            "appLovin.doNotSell", "partner.gdpr.consent", "partner.privacy.consent",
                            "ironSource.do_not_sell"})
        EXPECT_EQ(consent.at(key), "true") << key;
    EXPECT_EQ(consent.at("dtExchange.ccpaString"), "1YNN");
}

TEST_F(StartUp, TheAgeLabelSaysEighteenPlusFromNineteen) {
    // 18 is the last age shown as itself. 12 comes after 19 so that the plus sign must also
    // disappear again.
    for (auto [age, text] : {std::pair{18.0f, "I am 18 Years Old"}, std::pair{19.0f, "I am 18+ Years Old"},
                             std::pair{12.0f, "I am 12 Years Old"}}) {
        slider->setValue(age);
        ads->OnAgeChange();
        EXPECT_EQ(label->text, text);
    }
}

// With the answer known the splash scene asks for the app-open ad first, then starts the SDK,
// whose completion asks for the rest in this order, and moves on to the menu after its delay.
TEST(StartUpOrder, AKnownAnswerLoadsTheAppOpenAdFirstThenTheSdksFirstAdsThenTheMenu) {
    ads_test::AdsWorld w;
    w.start();
    EXPECT_FALSE(w.consentPopup->activeSelf());
    w.play(1.2f);
    std::vector<AdFormat> formats;
    for (const auto& load : w.sdk->loads()) formats.push_back(load.format);
    EXPECT_EQ(formats, (std::vector<AdFormat>{AdFormat::AppOpen, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                              AdFormat::Banner, AdFormat::Interstitial}));
    EXPECT_EQ(w.events().front(), "Splash_Scene");
    EXPECT_EQ(w.runtime.scenes().activeScene().name(), "Splash");
    w.play(2);
    EXPECT_EQ(w.runtime.scenes().activeScene().name(), "Main");
    EXPECT_EQ(AdsManager::Instance(w.runtime), w.ads) << "the splash scene's manager lives on";
}

// The start-up app-open ad never covers the age and consent question: on a first start it waits,
// loaded, until the player has answered; once the answer is known it shows as soon as it loads.
TEST(StartUpOrder, TheStartUpAppOpenAdNeverCoversTheGate) {
    for (const int consent : {-1, 1}) {
        ads_test::AdsWorld::Options o;
        o.consent = consent;
        o.age = consent == -1 ? -1 : 30;
        ads_test::AdsWorld w(o);
        w.start();
        w.play(1.2f);
        if (consent != -1) {
            EXPECT_TRUE(w.sdk->isShowing()) << "a later start shows it on load";
            continue;
        }
        ASSERT_TRUE(w.consentPopup->activeSelf());
        ASSERT_EQ(w.loadsOf(AdFormat::AppOpen).size(), 1u);
        for (int second = 0; second < 4; ++second) {
            EXPECT_FALSE(w.sdk->isShowing()) << "nothing over the open gate, second " << second;
            w.play(1);
        }
        w.consentPopup->setActive(false);
        w.ads->SetConsent(true);
        w.play(2);
        EXPECT_EQ(w.runtime.scenes().activeScene().name(), "Main");
        w.ads->ShowOpenApp(0, true);
        w.play(0.6f);
        EXPECT_TRUE(w.sdk->isShowing()) << "the held ad is there for the next chance";
        EXPECT_EQ(w.loadsOf(AdFormat::AppOpen).size(), 1u) << "and was not asked for again";
    }
}

// The gate with the ages that matter, then a session's worth of every request: the answer
// shapes the configuration and the partners' consent, and the age itself goes nowhere.
TEST(StartUpOrder, TheGateForAges12_15_16_40AndTheAgeNeverLeavesTheGame) {
    struct Case {
        int age;
        bool asked;
        int consent;
        ChildDirectedTag tag;
        const char* restricted;
    };
    for (const Case& c : {Case{12, false, 0, ChildDirectedTag::True, "true"},
                          Case{15, false, 0, ChildDirectedTag::False, "false"},
                          Case{16, true, 1, ChildDirectedTag::False, "false"},
                          Case{40, true, 1, ChildDirectedTag::False, "false"}}) {
        ads_test::AdsWorld::Options o;
        o.consent = -1;
        o.age = -1;
        ads_test::AdsWorld w(o);
        w.start();
        ASSERT_TRUE(w.consentPopup->activeSelf()) << c.age;
        w.play(4);
        EXPECT_EQ(w.runtime.scenes().activeScene().name(), "Splash") << "the splash waits for the player";
        w.consentPopup->setActive(false);
        w.ageSlider->setValue(static_cast<float>(c.age));
        w.ads->OnAgeChange();
        w.ads->CheckAge();
        EXPECT_EQ(w.consentPopup->activeSelf(), c.asked) << c.age;
        if (c.asked) w.ads->SetConsent(true);
        EXPECT_EQ(AdsManager::PlayerAcceptConcent(), c.consent) << c.age;
        w.play(2);
        EXPECT_EQ(w.runtime.scenes().activeScene().name(), "Main") << c.age;
        EXPECT_EQ(w.sdk->requestConfiguration().tagForChildDirectedTreatment, c.tag) << c.age;

        // Every format once more, shown and reloaded.
        w.ads->ShowAds(false);
        w.play(7);
        w.ads->ShowRewardedAd("cash", 250);
        w.play(7);
        w.ads->ShowOpenApp(0, true);
        w.play(7);
        w.loadScene("Gameplay");
        const auto loads = w.sdk->loads();
        ASSERT_GE(loads.size(), 8u) << c.age;
        const std::string age = std::to_string(c.age);
        for (const auto& load : loads) {
            for (const auto& [key, value] : load.request.extras) {
                EXPECT_EQ(key.find("age"), std::string::npos) << key;
                EXPECT_EQ(value.find(age), std::string::npos) << key << "=" << value;
            }
            for (const auto& [key, value] : load.partnerConsent) {
                EXPECT_TRUE(value == "true" || value == "false" || value == "1YNN") << key << "=" << value;
            }
            if (load.format != AdFormat::AppOpen && load.partnerConsent.count("appLovin.isAgeRestrictedUser")) {
                EXPECT_EQ(load.partnerConsent.at("appLovin.isAgeRestrictedUser"), c.restricted) << c.age;
            }
        }
        for (const std::string& event : w.events()) EXPECT_EQ(event.find(age), std::string::npos) << event;
    }
}

}  // namespace
