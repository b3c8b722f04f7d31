#pragma once
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace engine {

// A game controller made in software and worked through a named pipe, so a script can play the
// real game by controller where none is plugged in (the windowed play-throughs). The window's
// input devices start one when STEADY_VIRTUAL_PAD names a pipe (mkfifo); SDL then reports it
// like any plugged-in controller. Each line written to the pipe sets one input, with SDL's
// names: "axis rightx -0.4" (sticks −1..1 with y down, triggers 0..1) or "button a 1".
class VirtualPad {
public:
    // Nothing, with a warning, when SDL cannot make the controller or the pipe cannot be read.
    static std::unique_ptr<VirtualPad> open(const std::string& pipePath);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Applies one line; false (the line is ignored) when it names no axis or button.
    bool apply(const std::string& line);

private:
    VirtualPad(SDL_Joystick* joystick, int deviceIndex, std::string pipePath);
    void read();

    SDL_Joystick* joystick_;
    int deviceIndex_;
    std::string pipePath_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace engine
