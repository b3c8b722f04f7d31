/*
 * Opens the developer page or just hides the popup, by deactivating the object the component sits
 * on.
 */
#include "frontend/_MoreGames.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "frontend/FrontendSettings.h"
#include "platform/app/Application.h"

void _MoreGames::btnYes() {
    AdsManager* ads = AdsManager::Instance(runtime());
    // With no ad manager the click does nothing and the popup stays open; with no application
    // service it still closes.
    if (!ads) return;
    ads->showingAd = true;
    if (auto* app = runtime().services().find<engine::Application>())
        app->openURL(FrontendSettings::of(runtime()).PopupDeveloperPageUrl);
    gameObject().setActive(false);
}

void _MoreGames::btnNo() { gameObject().setActive(false); }

STEADY_REGISTER(_MoreGames) { r.method("btnYes", &_MoreGames::btnYes).method("btnNo", &_MoreGames::btnNo); }
