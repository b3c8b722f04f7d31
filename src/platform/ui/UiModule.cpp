#include "platform/ui/UiModule.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/app/Window.h"
#include "platform/render/GlUiOverlay.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/SdlPointerInput.h"

namespace engine::ui {
namespace {

constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

// Headless nothing is drawn, so the fonts bring only their metrics; a window's atlases come from
// the cache in the data directory after the first start.
void installFonts(app::App& app) {
    FontOptions options;
    options.pixels = app.window() != nullptr;
    options.cacheFolder = app.dataDirectory() / "cache";
    std::string error;
    auto fonts = FontLibrary::load(FontLibrary::systemFolder(), error, options);
    Runtime& runtime = app.runtime();
    if (fonts) FontLibrary::install(runtime, std::move(*fonts));
    else Log::error("UI: " + error + "; texts are not shown");
}

PointerSpace pointerSpace(const Window& window) {
    return {window.size().width, window.size().height, window.drawableSize().width, window.drawableSize().height};
}

}  // namespace

app::Module module() {
    return [](app::App& app) {
        Runtime& runtime = app.runtime();
        EventSystem& events = EventSystem::install(runtime);
        FocusNavigator::install(runtime);
        installFonts(app);
        Window* window = app.window();
        if (!window) {
            events.setScreenSize(kHeadlessWidth, kHeadlessHeight);
            return;
        }
        events.setScreenSize(window->drawableSize().width, window->drawableSize().height);
        // The window updates its sizes before it passes a resize on, so positions and the
        // screen size always agree.
        window->addEventListener([&runtime, window](const SDL_Event& e) {
            auto* system = runtime.services().find<EventSystem>();
            if (!system) return;
            const PointerSpace space = pointerSpace(*window);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                system->setScreenSize(space.pixelWidth, space.pixelHeight);
            if (const auto input = pointerInputFromSdl(e, space)) system->push(*input);
        });
        render::GlUiOverlay::install(runtime);
    };
}

}  // namespace engine::ui
