#pragma once
#include <SDL.h>

#include "engine/Math.h"

namespace engine {
class Input;
namespace ui {
class EventSystem;
}
}  // namespace engine

namespace level_test {

// Made-up SDL events handed to the input and the UI the way the window hands them over, so a
// test drives the game from the device events up: controller axes and buttons, fingers.
class SdlFeed {
public:
    SdlFeed(engine::Input& input, engine::ui::EventSystem& events, int width, int height);

    void send(const SDL_Event& event);

    // A controller with this instance id; axes from −1 to 1 (triggers 0 to 1), y down as SDL
    // reports it.
    void padAxis(SDL_GameControllerAxis axis, float value);
    void padButton(SDL_GameControllerButton button, bool down);

    // A finger on the screen at a point in window pixels, top left origin.
    void fingerDown(SDL_FingerID finger, engine::Vec2 at);
    void fingerMove(SDL_FingerID finger, engine::Vec2 at, engine::Vec2 delta);
    void fingerUp(SDL_FingerID finger, engine::Vec2 at);

    static constexpr SDL_JoystickID kPad = 0;

private:
    void finger(Uint32 type, SDL_FingerID finger, engine::Vec2 at, engine::Vec2 delta);

    engine::Input& input_;
    engine::ui::EventSystem& events_;
    int width_, height_;
};

}  // namespace level_test
