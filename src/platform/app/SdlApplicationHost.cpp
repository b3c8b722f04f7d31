#include "platform/app/SdlApplicationHost.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"

namespace engine::app {

bool SdlApplicationHost::openURL(const std::string& url) {
    // SDL starts the system's opener directly with the address as one argument; no shell sees it.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::error("could not open " + url + ": " + SDL_GetError());
    return false;
}

void SdlApplicationHost::setScreenSleepAllowed(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace engine::app
