/*
 * Deactivates its own object on waking when the scene has no build index, and on a press shows the
 * loading panel before asking for the asynchronous load.
 */
#include "frontend/BuildSceneButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/SceneManager.h"

void BuildSceneButton::awake() {
    if (scenes().buildIndexOf(sceneName) < 0) gameObject().setActive(false);
}

void BuildSceneButton::LoadScene() {
    // The panel is optional; without one the load goes ahead unannounced.
    if (loading) loading->setActive(true);
    if (!scenes().loadSceneAsync(sceneName))
        engine::Log::error("BuildSceneButton on '" + gameObject().name() + "': scene '" + sceneName + "' could not be loaded");
}

STEADY_REGISTER(BuildSceneButton) {
    r.field("sceneName", &BuildSceneButton::sceneName)
        .field("loading", &BuildSceneButton::loading)
        .method("LoadScene", &BuildSceneButton::LoadScene);
}
