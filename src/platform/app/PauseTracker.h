#pragma once
#include <optional>

union SDL_Event;

namespace engine::app {

// Folds the window's focus and minimise notices and the system's background notices into one
// paused state, so a minimise that also takes the focus away pauses the game once, and the game
// resumes only when the window is back in front and focused.
class PauseTracker {
public:
    // The new state when `event` changes it.
    std::optional<bool> handle(const SDL_Event& event);
    bool paused() const { return !focused_ || !visible_ || !foreground_; }

private:
    bool focused_ = true;
    bool visible_ = true;
    bool foreground_ = true;
};

}  // namespace engine::app
