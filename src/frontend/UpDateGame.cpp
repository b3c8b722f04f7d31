/*
 * Compares the saved store version with this build's and drives the prompt that leads to the store
 * page. One instance registers itself in awake, and start then keeps it across scene loads and
 * opens the popup if needed.
 */
#include "frontend/UpDateGame.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "frontend/FrontendSettings.h"
#include "platform/app/Application.h"
#include "platform/prefs/Prefs.h"

engine::Ref<UpDateGame> UpDateGame::instance;

bool UpDateGame::isUpdateRequire() const {
    const std::string own = FrontendSettings::version(runtime());
    // The build's own version is the default, so before any version has been saved the two are
    // equal and no prompt appears.
    const std::string stored = engine::Prefs::store().getString("Version", own);
    // The texts are compared, not ordered: "1.2" and "1.2.0" differ and prompt, and so does a
    // lower stored version.
    return !stored.empty() && stored != own;
}

void UpDateGame::awake() {
    // The static reference can hold an instance of another runtime; that one does not count, and
    // this one takes its place.
    if (UpDateGame* registered = instance.get(); registered && &registered->runtime() == &runtime()) {
        if (registered != this) runtime().destroy(gameObject());
        return;
    }
    instance.reset(this);
}

void UpDateGame::start() {
    if (instance.get() != this) return;
    scenes().dontDestroyOnLoad(gameObject());
    if (isUpdateRequire() && upgradePopUp) upgradePopUp->setActive(true);
}

void UpDateGame::btnUpdate() {
    if (auto* app = runtime().services().find<engine::Application>())
        app->openURL(FrontendSettings::of(runtime()).storeDetailsPage(FrontendSettings::identifier(runtime())));
}

void UpDateGame::btnCancel() {
    if (restrictUpdate) return;
    if (upgradePopUp) upgradePopUp->setActive(false);
    runtime().destroy(gameObject());
}

STEADY_REGISTER(UpDateGame) {
    r.field("upgradePopUp", &UpDateGame::upgradePopUp)
        .field("restrictUpdate", &UpDateGame::restrictUpdate)
        .method("btnUpdate", &UpDateGame::btnUpdate)
        .method("btnCancel", &UpDateGame::btnCancel);
}
