/*
 * Runs the rate-us prompt inside a real runtime with real scene loads and reads the results back
 * from the preference store. PromptScenes builds one prompt in each of two scenes, and Prompts
 * loads the first of them, so a test starts with a live component and reaches it through its
 * static instance. The player's answer lives in the store under isRated, while the count of checks
 * lives in the component, and the tests tell the two apart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "frontend/RateUS_Popup.h"
#include "platform/app/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/scene_io/AssetLoaders.h"
#include "support/TempDir.h"

namespace {

// Two scenes, each holding a rate-us prompt.
class PromptScenes : public engine::SceneSource {
public:
    int sceneCount() const override { return 2; }
    std::string sceneName(int index) const override { return index == 0 ? "Main" : "Gameplay"; }
    bool build(int index, engine::Scene& scene) override {
        engine::GameObject& object = scene.createObject("RateUs " + sceneName(index));
        auto& rate = object.addComponent<RateUS_Popup>();
        // The popup is a child of its own, so it can be hidden while the object that carries the
        // component stays active.
        engine::GameObject& prompt = scene.createObject("Prompt", &object.transform());
        prompt.setActive(false);
        rate.popUp.reset(&prompt);
        return true;
    }
};

struct Prompts {
    Prompts() {
        engine::AssetKinds::installAll(runtime, testing_support::dataDir());
        runtime.scenes().setSource(std::make_unique<PromptScenes>());
        runtime.scenes().loadSceneNow(0);
    }
    RateUS_Popup& rate() const { return *RateUS_Popup::instance; }
    bool promptShown() const { return rate().popUp->activeSelf(); }

    // Declared before the runtime so that it is destroyed after it: components can still reach the
    // store while they are torn down.
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
};

TEST(RateUsPrompt, ComesUpEveryFourthCheckUntilThePlayerRates) {
    Prompts p;
    std::vector<bool> results;
    for (int i = 0; i < 8; ++i) {
        results.push_back(p.rate().CheckRateUS());
        // Answering No must not end the cycle: the checks at i = 3 and i = 7 both bring the prompt
        // up.
        if (results.back()) p.rate().btnNoClick();
    }
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    EXPECT_FALSE(p.promptShown());

    // The eighth check above was a prompt, so a new round of four starts here.
    for (int i = 0; i < 3; ++i) p.rate().CheckRateUS();
    ASSERT_TRUE(p.rate().CheckRateUS());
    p.rate().btnRateClick();
    EXPECT_FALSE(p.promptShown());
    EXPECT_TRUE(RateUS_Popup::isRated());
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(p.rate().CheckRateUS());
}

TEST(RateUsPrompt, RatingOpensTheStorePageAndIsSavedAtOnce) {
    Prompts p;
    auto& app = p.runtime.services().emplace<engine::Application>(engine::Application::Settings{});
    p.rate().btnRateClick();
    EXPECT_EQ(app.lastOpenedURL(), "https://apps.steadyaim.example/store/apps/details?id=com.steadyaim.game");
    EXPECT_EQ(p.prefs.store().getInt("isRated"), 1);
    // No pending writes straight after the click means the flag was flushed, not left for a later
    // save.
    EXPECT_FALSE(p.prefs.store().hasPendingWrites());
}

TEST(RateUsPrompt, ARatingFromAnEarlierRunIsRemembered) {
    Prompts p;
    p.prefs.store().setInt("isRated", 1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(p.rate().CheckRateUS());
    p.prefs.store().setInt("isRated", 2);  // only exactly 1 counts as rated
    // Three quiet checks and then a prompt show that the five rated checks did not count;
    // otherwise 5 + 3 = 8 would have brought the prompt up one check sooner.
    for (int i = 0; i < 3; ++i) p.rate().CheckRateUS();
    EXPECT_TRUE(p.rate().CheckRateUS());
}

TEST(RateUsPrompt, TheFirstPromptServesEverySceneAndLaterOnesGo) {
    Prompts p;
    RateUS_Popup* first = &p.rate();
    first->CheckRateUS();
    p.runtime.scenes().loadSceneNow(1);
    // One frame after the load gives the second scene's prompt time to go before the lookups
    // below.
    p.runtime.frame(1.0f / 60);
    EXPECT_EQ(&p.rate(), first);
    EXPECT_EQ(first->rateUScount, 1);  // the count lives as long as the prompt
    EXPECT_EQ(p.runtime.findObjectsOfType<RateUS_Popup>().size(), 1u);
    EXPECT_EQ(p.runtime.find("RateUs Gameplay"), nullptr);
}

}  // namespace
