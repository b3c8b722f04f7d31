#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/app/PauseTracker.h"

using engine::app::PauseTracker;

namespace {

// Everything but the type and window event stays zero, the window id included.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event appEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Each call makes its own tracker, so no case inherits a paused state from the one before. The
// condition tests whether handle returned a value, not what it holds: a resume is a present value
// of false and must be kept.
std::vector<bool> notices(const std::vector<SDL_Event>& events) {
    PauseTracker tracker;
    std::vector<bool> out;
    for (const auto& e : events)
        if (auto paused = tracker.handle(e)) out.push_back(*paused);
    return out;
}

}  // namespace

TEST(PauseTracker, EachChangeIsNoticedOnceHoweverManyEventsReportIt) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"start-up events",
         {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_EXPOSED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_MOVED)},
         {}},
        {"minimise with focus loss, restore with focus",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {true, false}},
        {"minimise reported before focus loss",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {true, false}},
        {"minimise alone",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {true, false}},
        {"focus changes alone (alt-tab) are no pause",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {}},
        {"restored with the focus still elsewhere is back in the foreground",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {true, false}},
        {"phone sent to the background and back",
         {appEvent(SDL_APP_WILLENTERBACKGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          appEvent(SDL_APP_DIDENTERBACKGROUND), appEvent(SDL_APP_WILLENTERFOREGROUND),
          appEvent(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {true, false}},
        {"hidden and shown",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)},
         {true, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(notices(c.events), c.expected) << c.what;
}
