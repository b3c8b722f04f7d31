#pragma once

union SDL_Event;

namespace engine {

class Input;

// Feeds one SDL event into `input`: keys, mouse, controller buttons and axes, touches, focus
// and window size. A pure state change with no calls into SDL, so tests can feed made-up
// events; opening controllers and moving the pointer are SdlInputDevices' job. Returns whether
// the event was an input event.
bool applySdlEvent(Input& input, const SDL_Event& event);

}  // namespace engine
