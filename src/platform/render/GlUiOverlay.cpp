/*
 * Registers a callback with the renderer that rebuilds the draw list from the runtime at the size
 * it is given, then passes it to the GL renderer. The callback captures `this`, so the destructor
 * takes it off again by the id kept from registration.
 */
#include "platform/render/GlUiOverlay.h"

#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteImages.h"

namespace engine::render {

GlUiOverlay::GlUiOverlay(Runtime& runtime, Renderer& renderer) : runtime_(runtime), renderer_(renderer) {
    overlay_ = renderer_.addOverlay([this](int width, int height) { draw(width, height); });
}

GlUiOverlay::~GlUiOverlay() { renderer_.removeOverlay(overlay_); }

GlUiOverlay* GlUiOverlay::install(Runtime& runtime) {
    Renderer* renderer = runtime.services().find<Renderer>();
    // Constructing the overlay already makes GL objects through gl_, so the backend's type is
    // tested first.
    if (!renderer || !dynamic_cast<GlBackend*>(&renderer->backend())) return nullptr;
    try {
        return &runtime.services().emplace<GlUiOverlay>(runtime, *renderer);
    } catch (const std::runtime_error& e) {
        Log::error(std::string("UI: ") + e.what() + "; the UI will not be drawn");
        return nullptr;
    }
}

void GlUiOverlay::draw(int width, int height) {
    list_.build(runtime_, width, height);
    gl_.draw(list_, runtime_.services().find<SpriteImages>());
}

}  // namespace engine::render
