#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

class Input;
class VirtualPad;

// The window side of input: opens game controllers as they are plugged in, keeps the input's
// window size current, and applies the cursor lock the game asks for. The app creates one per
// window (it starts SDL's controller support itself), passes it every SDL event and calls
// `applyCursor` after each frame. With STEADY_VIRTUAL_PAD set it also plugs in a software
// controller worked from that pipe (VirtualPad).
class SdlInputDevices {
public:
    SdlInputDevices(Input& input, SDL_Window* window);
    ~SdlInputDevices();
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    void handleEvent(const SDL_Event& event);
    void applyCursor();

private:
    void open(int deviceIndex);
    void updateWindowSize();
    void centrePointer();

    Input& input_;
    SDL_Window* window_;
    std::vector<SDL_GameController*> controllers_;
    std::unique_ptr<VirtualPad> virtualPad_;
    bool controllersStarted_ = false;
    int appliedLock_ = -1;
    int appliedVisible_ = -1;
};

}  // namespace engine
