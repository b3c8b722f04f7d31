#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/kit/player/DeviceInput.h"
#include "platform/kit/player/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kStep = 1.0f / 60;

engine::InputBindings bindings() {
    std::string error;
    auto table = engine::InputBindings::parse(R"({ "actions": { "Fire1": { "positive": ["mouse:left"] } } })",
                                               "test bindings", error);
    if (!table) throw std::runtime_error(error);
    return *table;
}

// A 1280×720 screen with a HUD button in the middle and the player's devices being read; the
// game runs, so the pointer is captured for looking.
struct Controls {
    Controls() : input(engine::Input::install(runtime, bindings())), events(engine::ui::EventSystem::install(runtime)) {
        events.setScreenSize(1280, 720);
        input.setWindowSize({1280, 720}, {1280, 720});
        engine::GameObject& canvas = runtime.createObject("Canvas");
        canvas.addComponent<engine::ui::Canvas>().referenceResolution = {1280, 720};
        engine::GameObject& button = runtime.createObject("Button", &canvas.transform());
        button.addComponent<engine::ui::RectTransform>().sizeDelta = {200, 200};
        button.addComponent<engine::ui::Image>();
        engine::GameObject& player = runtime.createObject("Player");
        player.setActive(false);
        state = &player.addComponent<engine::kit::InputState>();
        player.addComponent<engine::kit::DeviceInput>().input.reset(state);
        player.setActive(true);
        runtime.frame(kStep);
    }

    // A press as the window hands it over: one SDL event to the input and to the UI.
    void pressAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        engine::applySdlEvent(input, e);
        events.push(engine::ui::PointerInput::mouseDown({static_cast<float>(x), static_cast<float>(y)}));
        runtime.frame(kStep);
    }

    engine::Runtime runtime;
    engine::Input& input;
    engine::ui::EventSystem& events;
    engine::kit::InputState* state = nullptr;
};

// With the pointer captured no movement says where the pointer is; the press itself does, and
// a press on a HUD button is the button's, in the game as in the UI.
TEST(DeviceInput, ACapturedPressOnAHudButtonFiresNothingAndOneInTheOpenFires) {
    for (const bool onButton : {true, false}) {
        Controls c;
        ASSERT_EQ(c.input.cursorLockMode(), engine::CursorLockMode::Locked);
        c.pressAt(onButton ? 640 : 20, onButton ? 360 : 700);
        EXPECT_EQ(c.state->fire(), !onButton) << (onButton ? "on the button" : "in the open");
        c.runtime.frame(kStep);
        EXPECT_EQ(c.state->fire(), !onButton) << "while held";
    }
}

}  // namespace
