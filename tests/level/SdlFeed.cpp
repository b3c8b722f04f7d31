#include "level/SdlFeed.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SdlPointerInput.h"

namespace level_test {

SdlFeed::SdlFeed(engine::Input& input, engine::ui::EventSystem& events, int width, int height)
    : input_(input), events_(events), width_(width), height_(height) {}

void SdlFeed::send(const SDL_Event& e) {
    engine::applySdlEvent(input_, e);
    const engine::ui::PointerSpace space{width_, height_, width_, height_};
    if (const auto pointer = engine::ui::pointerInputFromSdl(e, space)) events_.push(*pointer);
}

void SdlFeed::padAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = kPad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    send(e);
}

void SdlFeed::padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = kPad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    send(e);
}

void SdlFeed::finger(Uint32 type, SDL_FingerID id, engine::Vec2 at, engine::Vec2 delta) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / static_cast<float>(width_);
    e.tfinger.y = at.y / static_cast<float>(height_);
    e.tfinger.dx = delta.x / static_cast<float>(width_);
    e.tfinger.dy = delta.y / static_cast<float>(height_);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    send(e);
}

void SdlFeed::fingerDown(SDL_FingerID id, engine::Vec2 at) { finger(SDL_FINGERDOWN, id, at, {0, 0}); }
void SdlFeed::fingerMove(SDL_FingerID id, engine::Vec2 at, engine::Vec2 delta) { finger(SDL_FINGERMOTION, id, at, delta); }
void SdlFeed::fingerUp(SDL_FingerID id, engine::Vec2 at) { finger(SDL_FINGERUP, id, at, {0, 0}); }

}  // namespace level_test
