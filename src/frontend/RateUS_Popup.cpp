/*
 * Counts calls to CheckRateUS and shows the popup when enough have gone by, unless a saved flag
 * says the player has rated. One instance survives scene changes, so the count carries on between
 * scenes. Choosing to rate ends the prompts for good, while declining only hides the popup.
 */
#include "frontend/RateUS_Popup.h"

#include <string_view>

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "frontend/FrontendSettings.h"
#include "platform/app/Application.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr std::string_view ratedKey = "isRated";
}

engine::Ref<RateUS_Popup> RateUS_Popup::instance;

// A missing key reads as 0, and only exactly 1 counts as rated.
bool RateUS_Popup::isRated() { return engine::Prefs::store().getInt(ratedKey, 0) == 1; }

void RateUS_Popup::awake() {
    if (RateUS_Popup* registered = instance.get(); registered && &registered->runtime() == &runtime()) {
        // A later copy in the same runtime removes itself, which keeps the running count in the
        // first one.
        if (registered != this) runtime().destroy(gameObject());
        return;
    }
    instance.reset(this);
    runtime().dontDestroyOnLoad(gameObject());
}

bool RateUS_Popup::CheckRateUS() {
    if (isRated()) return false;
    // With the default of 3, the first three checks return false and the fourth, at count 4, goes
    // on to the prompt.
    if (++rateUScount <= displayPopupAfter) return false;
    rateUScount = 0;
    if (popUp) popUp->setActive(true);
    return true;
}

void RateUS_Popup::btnRateClick() {
    if (auto* app = runtime().services().find<engine::Application>())
        app->openURL(FrontendSettings::of(runtime()).storeDetailsPage(FrontendSettings::identifier(runtime())));
    // Saved at once: the store page sends the app to the background, where it may be killed.
    engine::Prefs::store().setInt(ratedKey, 1);
    engine::Prefs::store().flush();
    if (popUp) popUp->setActive(false);
}

// Saves nothing: the count was already reset when the prompt came up, so a full new round of
// checks follows.
void RateUS_Popup::btnNoClick() {
    if (popUp) popUp->setActive(false);
}

STEADY_REGISTER(RateUS_Popup) {
    r.field("displayPopupAfter", &RateUS_Popup::displayPopupAfter)
        .field("popUp", &RateUS_Popup::popUp)
        .method("CheckRateUS", &RateUS_Popup::CheckRateUS)
        .method("btnRateClick", &RateUS_Popup::btnRateClick)
        .method("btnNoClick", &RateUS_Popup::btnNoClick);
}
