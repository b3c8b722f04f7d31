#pragma once
#include <optional>

#include "platform/ui/PointerInput.h"

union SDL_Event;

namespace engine::ui {

// The window's size in SDL's window units (what mouse events count in) and in drawable pixels
// (what the UI counts in); they differ on high-density screens.
struct PointerSpace {
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// The pointer input an SDL event stands for, in drawable pixels; nullopt for anything else.
// Mouse events SDL makes up from touches, and touches it makes up from the mouse, are dropped,
// so each press arrives once. Losing focus or going to the background cancels every press: the
// release may never come.
std::optional<PointerInput> pointerInputFromSdl(const SDL_Event& event, const PointerSpace& space);

}  // namespace engine::ui
