/*
 * Handles the popup's two buttons: yes tells the ads manager and opens the privacy page, and both
 * answers hide this object.
 */
#include "frontend/PrivacyPolicy.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "frontend/FrontendSettings.h"
#include "platform/app/Application.h"

void PrivacyPolicy::btnYes() {
    if (AdsManager* ads = AdsManager::Instance(runtime())) {
        // Raised before the page opens, so the flag already stands when the browser takes over.
        ads->showingAd = true;
        if (auto* app = runtime().services().find<engine::Application>())
            app->openURL(FrontendSettings::of(runtime()).PopupPrivacyPageUrl);
    }
    gameObject().setActive(false);
}

void PrivacyPolicy::btnNo() { gameObject().setActive(false); }

STEADY_REGISTER(PrivacyPolicy) {
    r.method("btnYes", &PrivacyPolicy::btnYes).method("btnNo", &PrivacyPolicy::btnNo);
}
