/*
 * Handles a panel's buttons by setting the time scale, toggling the panel and requesting scenes.
 * The handlers that change the scene restore normal speed first and then meet in `goTo`, which
 * takes either a build index or a name. With a Loading attached, the switch waits `loadingDelay`
 * on that panel; otherwise it is requested at once.
 */
#include "level/Popup.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "level/Loading.h"
#include "platform/app/Application.h"

void Popup::buttonClose() {
    runtime().setTimeScale(1.0f);
    gameObject().setActive(false);
}

void Popup::buttonExitGame() {
    if (auto* application = runtime().services().find<engine::Application>()) application->quit();
}

void Popup::buttonHome() {
    // The loading panel's delay counts game time, so at scale 0 it would never run out.
    runtime().setTimeScale(1.0f);
    goTo(1);
}

void Popup::buttonChangeScene(int sceneNumber) {
    runtime().setTimeScale(1.0f);
    goTo(sceneNumber);
}

void Popup::buttonChangeScene(const std::string& SceneName) {
    runtime().setTimeScale(1.0f);
    goTo(SceneName);
}

void Popup::buttonGamePause() {
    gameObject().setActive(true);
    runtime().setTimeScale(0.0f);
}

void Popup::ButtonGameUnPause() {
    gameObject().setActive(false);
    runtime().setTimeScale(1.0f);
}

void Popup::ButtonRestart() {
    runtime().setTimeScale(1.0f);
    goTo(scenes().activeScene().name());
}

// `Target` is an int or a string, and picks the matching overload of both `LoadLevel` and
// `loadScene`.
template <class Target>
void Popup::goTo(const Target& scene) {
    if (Loading* panel = loading ? loading->getComponent<Loading>() : nullptr)
        panel->LoadLevel(scene, loadingDelay);
    else
        scenes().loadScene(scene);
}

STEADY_REGISTER(Popup) {
    r.field("loading", &Popup::loading)
        .method("buttonClose", &Popup::buttonClose)
        .method("buttonExitGame", &Popup::buttonExitGame)
        .method("buttonHome", &Popup::buttonHome)
        .method("buttonChangeScene", static_cast<void (Popup::*)(int)>(&Popup::buttonChangeScene))
        .method("buttonChangeScene", static_cast<void (Popup::*)(const std::string&)>(&Popup::buttonChangeScene))
        .method("buttonGamePause", &Popup::buttonGamePause)
        .method("ButtonGameUnPause", &Popup::ButtonGameUnPause)
        .method("ButtonRestart", &Popup::ButtonRestart);
}
