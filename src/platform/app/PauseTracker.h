#pragma once
#include <optional>

union SDL_Event;

namespace engine::app {

// Folds the window's minimise and hide notices and the system's background notices into one
// paused state: the app is paused while it is out of sight, as a phone's app in the background.
// A desktop window restored from minimised is a return to the foreground; a focus change (alt-tab
// to another window with this one still on screen) is not, so it neither pauses the game nor
// counts as a resume for the ads.
class PauseTracker {
public:
    // The new state when `event` changes it.
    std::optional<bool> handle(const SDL_Event& event);
    bool paused() const { return !visible_ || !foreground_; }

private:
    bool visible_ = true;
    bool foreground_ = true;
};

}  // namespace engine::app
