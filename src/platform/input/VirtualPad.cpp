#include "platform/input/VirtualPad.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Log.h"

namespace engine {

std::unique_ptr<VirtualPad> VirtualPad::open(const std::string& pipePath) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Steady Aim virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        Log::warning(std::string("Virtual controller not made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        Log::warning(std::string("Virtual controller not opened: ") + SDL_GetError());
        SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    // Triggers rest at the bottom of their range, not in the middle.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    Log::info("Virtual controller plugged in, worked through " + pipePath);
    return std::unique_ptr<VirtualPad>(new VirtualPad(joystick, index, pipePath));
}

VirtualPad::VirtualPad(SDL_Joystick* joystick, int deviceIndex, std::string pipePath)
    : joystick_(joystick), deviceIndex_(deviceIndex), pipePath_(std::move(pipePath)), reader_([this] { read(); }) {}

VirtualPad::~VirtualPad() {
    stop_ = true;
    reader_.join();
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(deviceIndex_);
}

bool VirtualPad::apply(const std::string& line) {
    std::istringstream in(line);
    std::string kind, name;
    float value = 0;
    if (!(in >> kind >> name >> value) || !std::isfinite(value)) return false;
    if (kind == "axis") {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
        // SDL's controller layer maps a trigger's full joystick range onto 0..1.
        const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const float v = trigger ? std::clamp(value, 0.0f, 1.0f) * 2 - 1 : std::clamp(value, -1.0f, 1.0f);
        return SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(v * 32767.0f))) == 0;
    }
    if (kind == "button") {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
        return SDL_JoystickSetVirtualButton(joystick_, button, value != 0 ? SDL_PRESSED : SDL_RELEASED) == 0;
    }
    return false;
}

// SDL locks its joysticks inside each set call, so this thread may work the controller while
// the main loop reads it.
void VirtualPad::read() {
    std::string pending;
    char buffer[512];
    while (!stop_) {
        const int fd = ::open(pipePath_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            Log::warning("Virtual controller: cannot read " + pipePath_);
            return;
        }
        bool open = true;
        while (open && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                open = false;  // the writer went away: wait for the next one
                break;
            }
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                if (!apply(pending.substr(0, end))) Log::warning("Virtual controller: ignored '" + pending.substr(0, end) + "'");
        }
        ::close(fd);
        if (!stop_) ::usleep(50000);
    }
}

}  // namespace engine
