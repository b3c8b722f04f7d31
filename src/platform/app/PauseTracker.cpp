#include "platform/app/PauseTracker.h"

#include <SDL2/SDL.h>

namespace engine::app {

std::optional<bool> PauseTracker::handle(const SDL_Event& event) {
    const bool before = paused();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: visible_ = false; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: visible_ = true; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: foreground_ = false; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: foreground_ = true; break;
        default: break;
    }
    if (paused() == before) return std::nullopt;
    return paused();
}

}  // namespace engine::app
