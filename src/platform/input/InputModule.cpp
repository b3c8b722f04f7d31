/*
 * Builds the start-up step that installs Input with its table, then ties SDL's devices to the
 * window's events and the end of each frame.
 */
#include "platform/input/InputModule.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/app/Window.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputDevices.h"

namespace engine::input {

app::Module module() {
    return [](app::App& app) {
        Runtime& runtime = app.runtime();
        std::string error;
        auto table = InputBindings::loadFrom(app.gameData(), error);
        if (!table) Log::error(error + " (the named inputs stay idle)");
        Input& input = Input::install(runtime, table.value_or(InputBindings{}));

        Window* window = app.window();
        // Without a window there are no devices to attach, yet Input is already installed and can
        // be queried.
        if (!window) return;
        runtime.services().emplace<SdlInputDevices>(input, window->sdlWindow());
        window->addEventListener([&runtime](const SDL_Event& e) {
            // Looked up on each event, so nothing happens once the service is gone.
            if (auto* d = runtime.services().find<SdlInputDevices>()) d->handleEvent(e);
        });
        runtime.addHook(FramePhase::EndOfFrame, [&runtime] {
            if (auto* d = runtime.services().find<SdlInputDevices>()) d->applyCursor();
        });
    };
}

}  // namespace engine::input
