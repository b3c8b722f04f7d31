/*
 * Resets the tiles each time the object is enabled and then shows one at random; a separate
 * handler opens the address a button passes in.
 */
#include "frontend/QuitGame_Manager.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/app/Application.h"

void QuitGame_Manager::onEnable() {
    for (const auto& tile : Games)
        if (tile) tile->setActive(false);
    if (Games.empty()) return;
    // The pick is used directly as an index, so it must stay below the size; an empty list has
    // already returned.
    const int pick = random().range(0, static_cast<int>(Games.size()));
    if (const auto& tile = Games[static_cast<std::size_t>(pick)]) tile->setActive(true);
}

void QuitGame_Manager::OpenLink(const std::string& url) {
    if (auto* app = runtime().services().find<engine::Application>()) app->openURL(url);
}

STEADY_REGISTER(QuitGame_Manager) {
    r.field("Games", &QuitGame_Manager::Games).method("OpenLink", &QuitGame_Manager::OpenLink);
}
