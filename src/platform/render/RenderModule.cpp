/*
 * Connects rendering to an app as it starts. The returned module installs mesh loading and a
 * renderer, then adds hooks and listeners that look the renderer up again each time they run and,
 * apart from the command-line screenshot, do nothing if it is gone.
 */
#include "platform/render/RenderModule.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/app/Window.h"
#include "platform/render/GlBackend.h"
#include "platform/render/MeshAssets.h"
#include "platform/render/Renderer.h"

namespace engine::render {
namespace {

// A std::runtime_error while creating the OpenGL backend is logged and the game goes on without
// drawing; other exceptions pass through.
std::unique_ptr<RenderBackend> makeBackend(bool windowed) {
    if (windowed) {
        try {
            return std::make_unique<GlBackend>();
        } catch (const std::runtime_error& e) {
            Log::error(std::string("Renderer: ") + e.what() + "; nothing will be drawn");
        }
    }
    return std::make_unique<NullBackend>(NullBackend::Queues::Skip);
}

}  // namespace

app::Module module(std::filesystem::path screenshot) {
    return [screenshot = std::move(screenshot)](app::App& app) {
        Runtime& runtime = app.runtime();
        installMeshAssets(runtime, app.gameData());
        Window* window = app.window();
        Renderer::install(runtime, makeBackend(window != nullptr));

        if (window) {
            // The app pumps the window's events first in this phase, so a resize is already in.
            runtime.addHook(FramePhase::Input, [&runtime, window] {
                if (auto* r = runtime.services().find<Renderer>())
                    r->setSurfaceSize(window->drawableSize().width, window->drawableSize().height);
            });
            window->addEventListener([&runtime, folder = app.dataDirectory() / "screenshots"](const SDL_Event& e) {
                // Key repeats are ignored, so holding F12 asks for one picture.
                if (e.type != SDL_KEYDOWN || e.key.repeat || e.key.keysym.scancode != SDL_SCANCODE_F12) return;
                if (auto* r = runtime.services().find<Renderer>()) r->requestScreenshot(screenshotFileName(folder));
            });
        }
        if (!screenshot.empty()) {
            // Asked for on the command line, so a picture that cannot be written fails the run.
            const std::int64_t lastFrame = app.options().frames.value_or(1);
            runtime.addHook(FramePhase::Dispatch, [&runtime, &app, screenshot, lastFrame] {
                if (runtime.time().frameCount() != lastFrame) return;
                // This text is reported only when no renderer is found, since saveScreenshot
                // receives the same string for its own message.
                std::string error = "no renderer";
                auto* r = runtime.services().find<Renderer>();
                if (r && r->saveScreenshot(screenshot, error)) Log::info("Screenshot saved: " + screenshot.string());
                else app.fail("--screenshot: " + error);
            });
        }
    };
}

}  // namespace engine::render
