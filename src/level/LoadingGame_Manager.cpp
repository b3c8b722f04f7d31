/*
 * Hides its panel on a repeat showing and closes it on play, link or back key; the static
 * `isDisplayed` outlives the scene, so a later start finds it set.
 */
#include "level/LoadingGame_Manager.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"

void LoadingGame_Manager::start() {
    // Tested before it is set, so the first panel to start stays up.
    if (isDisplayed) gameObject().setActive(false);
    isDisplayed = true;
}

// The device's back key is the escape key.
void LoadingGame_Manager::update() {
    if (const auto* input = runtime().services().find<engine::Input>(); input && input->getKeyUp(engine::Key::Escape))
        btnPlayClick();
}

void LoadingGame_Manager::OpenLink(const std::string& url) {
    isClicked = true;
    if (auto* application = runtime().services().find<engine::Application>()) application->openURL(url);
    gameObject().setActive(false);
}

void LoadingGame_Manager::btnPlayClick() { gameObject().setActive(false); }

STEADY_REGISTER(LoadingGame_Manager) {
    r.method("OpenLink", &LoadingGame_Manager::OpenLink).method("btnPlayClick", &LoadingGame_Manager::btnPlayClick);
}
