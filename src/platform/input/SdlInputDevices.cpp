#include "platform/input/SdlInputDevices.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/input/VirtualPad.h"

namespace engine {

SdlInputDevices::SdlInputDevices(Input& input, SDL_Window* window) : input_(input), window_(window) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controllersStarted_ = true;
        if (const char* pipe = std::getenv("STEADY_VIRTUAL_PAD"); pipe && *pipe) virtualPad_ = VirtualPad::open(pipe);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    } else {
        Log::warning(std::string("Game controllers unavailable: ") + SDL_GetError());
    }
    updateWindowSize();
}

SdlInputDevices::~SdlInputDevices() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    virtualPad_.reset();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (appliedLock_ > 0) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (window_) SDL_SetWindowGrab(window_, SDL_FALSE);
    }
}

void SdlInputDevices::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::warning(std::string("Game controller not opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL returns the same handle with a raised count for a controller already open, so closing
    // the duplicate leaves the first in use.
    for (SDL_GameController* open : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
            SDL_GameControllerClose(c);  // SDL reports controllers present at start-up twice
            return;
        }
    controllers_.push_back(c);
}

void SdlInputDevices::updateWindowSize() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Points and pixels differ on high-density screens: 1280 by 720 points may be 2560 by 1440
    // pixels.
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    input_.setWindowSize(Vec2(static_cast<float>(w), static_cast<float>(h)),
                         Vec2(static_cast<float>(pw), static_cast<float>(ph)));
}

void SdlInputDevices::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // Here "which" is a device index; in the removal event below it is an instance id, hence
        // the different lookups.
        open(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        std::erase_if(controllers_, [&](SDL_GameController* c) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
            SDL_GameControllerClose(c);
            return true;
        });
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        updateWindowSize();
    }
    applySdlEvent(input_, e);
}

void SdlInputDevices::applyCursor() {
    const int lock = static_cast<int>(input_.cursorLockMode());
    const int visible = input_.cursorVisible() ? 1 : 0;
    const bool justLocked = lock != appliedLock_;
    if (lock != appliedLock_) {
        appliedLock_ = lock;
        SDL_SetRelativeMouseMode(input_.cursorLockMode() == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        if (window_) SDL_SetWindowGrab(window_, input_.cursorLockMode() != CursorLockMode::None ? SDL_TRUE : SDL_FALSE);
        // Matches neither 0 nor 1, so the visibility test below runs again in this same call.
        appliedVisible_ = -1;
    }
    // A captured pointer is kept on the crosshair: the hidden pointer would otherwise drift with
    // the look to wherever the window confines it, and a shot could land on a HUD button. A frame
    // without look movement leaves it alone, so a pointer put on a control stays there.
    if (lock == static_cast<int>(CursorLockMode::Locked) && window_ &&
        (justLocked || input_.mouseDelta() != Vec2(0)))
        centrePointer();
    // While Locked, the wish is recorded without calling SDL. Leaving the lock resets the record,
    // and the wish then takes effect.
    if (visible != appliedVisible_) {
        appliedVisible_ = visible;
        if (input_.cursorLockMode() != CursorLockMode::Locked) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void SdlInputDevices::centrePointer() {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // Global coordinates need the window's position added: at (100, 50) with size 1280 by 720 the
    // pointer goes to (740, 410).
    SDL_WarpMouseGlobal(x + w / 2, y + h / 2);
}

}  // namespace engine
