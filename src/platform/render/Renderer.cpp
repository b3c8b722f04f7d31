/*
 * Turns the registered cameras, lights and settings into one drawn frame each time the Render
 * phase hook fires. render() sorts the cameras, gathers the lighting once, then for each camera
 * derives a view, rebuilds the shared queue from it and hands both to the backend, so a queue's
 * contents last only until the next camera. View passes run inside that loop, overlays after it
 * but before endFrame, and a pending screenshot is read back last. A backend that draws no views
 * still gets its frame begun and ended and its overlays run.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Light.h"
#include "platform/render/RenderRegistry.h"

namespace engine {
namespace {

// A 2.2 power stands in for the exact sRGB curve: 0.5 becomes about 0.22. Clamping first keeps
// negative input from turning into NaN.
float toLinear(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f); }
Vec3 linear(const Color& c) { return Vec3(toLinear(c.r), toLinear(c.g), toLinear(c.b)); }

}  // namespace

Renderer::Renderer(Runtime& runtime, std::unique_ptr<render::RenderBackend> backend)
    : runtime_(runtime), backend_(std::move(backend)) {
    // The hook captures this object's address, so the destructor has to take it off the runtime
    // again.
    hook_ = runtime_.addHook(FramePhase::Render, [this] { render(); });
}

Renderer::~Renderer() { runtime_.removeHook(hook_); }

Renderer& Renderer::install(Runtime& runtime, std::unique_ptr<render::RenderBackend> backend) {
    return runtime.services().emplace<Renderer>(runtime, std::move(backend));
}

void Renderer::setSurfaceSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

render::FrameLighting Renderer::gatherLighting() const {
    const RenderRegistry& registry = RenderRegistry::of(runtime_);
    // The registry keeps enabling order, so front() is the settings object that has been enabled
    // longest.
    const RenderEnvironment env = registry.settings().empty() ? RenderEnvironment{} : registry.settings().front()->environment();
    render::FrameLighting l;
    const Light* sun = nullptr;
    // The strict comparison leaves the earliest enabled light as the sun when intensities tie.
    for (const Light* light : registry.lights())
        if (!sun || light->intensity > sun->intensity) sun = light;
    if (sun) {
        // A light's forward is the way its rays travel, so the direction to the sun is the
        // opposite.
        l.toSun = -glm::normalize(sun->transform().forward());
        l.sunColor = linear(sun->color) * std::max(sun->intensity, 0.0f);
    }
    l.ambientSky = linear(env.ambientLight);
    // Light from below is a dimmed sky plus a little ground colour: with linear values 0.2 and 0.1
    // it is 0.11 + 0.01 = 0.12.
    l.ambientGround = l.ambientSky * 0.55f + linear(env.groundColor) * 0.1f;
    l.skyColor = linear(env.skyColor);
    l.horizonColor = linear(env.horizonColor);
    l.groundColor = linear(env.groundColor);
    l.fog = env.fog;
    l.fogColor = linear(env.fogColor);
    l.fogMode = env.fogMode;
    l.fogStart = env.fogStartDistance;
    l.fogEnd = env.fogEndDistance;
    l.fogDensity = env.fogDensity;
    return l;
}

// Returns false, leaving the view untouched, when the camera's rectangle covers no whole pixel of
// the surface. Edges are rounded rather than sizes, so neighbouring cameras meet exactly: at width
// 1281, a left half ends at round(640.5) = 641 and the right half starts at 641.
bool Renderer::setUpView(const Camera& camera, render::ViewSetup& view) const {
    const Vec4& r = camera.rect;
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * static_cast<float>(width_))), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * static_cast<float>(height_))), 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.z) * static_cast<float>(width_))), 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.w) * static_cast<float>(height_))), 0, height_);
    if (x1 <= x0 || y1 <= y0) return false;
    view.camera = &camera;
    view.viewport = {x0, y0, x1 - x0, y1 - y0};
    view.view = camera.viewMatrix();
    // The aspect comes from the rounded pixels actually drawn; the check above rules out a zero
    // height.
    view.projection = camera.projectionMatrix(static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0));
    view.viewProjection = view.projection * view.view;
    view.position = camera.transform().position();
    view.clear = camera.clearFlags;
    view.background = camera.backgroundColor;
    return true;
}

void Renderer::render() {
    // Cleared before the early return, so a minimised frame reports zeros.
    stats_ = {};
    if (width_ <= 0 || height_ <= 0) return;  // minimised
    RenderRegistry& registry = RenderRegistry::of(runtime_);
    // By depth, cameras of equal depth in the order they were enabled; an insertion sort of a
    // handful of cameras, which (unlike std::stable_sort) needs no scratch memory.
    cameraOrder_.assign(registry.cameras().begin(), registry.cameras().end());
    // Only a strictly smaller depth moves forward, which keeps equal depths in order: depths 1, 0,
    // 0 end with the two zeros in their old order, then the 1.
    for (size_t i = 1; i < cameraOrder_.size(); ++i)
        for (size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
            std::swap(cameraOrder_[j], cameraOrder_[j - 1]);

    const bool drawing = backend_->drawsViews();
    const render::FrameLighting lighting = drawing ? gatherLighting() : render::FrameLighting{};
    backend_->beginFrame(width_, height_);
    for (Camera* camera : cameraOrder_) {
        // Cameras learn the surface size even undrawn: screen-point rays depend on it.
        camera->setSurfaceSize(Vec2(static_cast<float>(width_), static_cast<float>(height_)));
        if (!drawing) continue;
        render::ViewSetup view;
        if (!setUpView(*camera, view)) continue;
        queue_.build(view, registry);
        backend_->drawView(view, lighting, queue_);
        for (auto& [id, pass] : viewPasses_) stats_.drawCalls += pass(view);
        ++stats_.cameras;
        // The sky counts as one draw call on top of the batches.
        stats_.drawCalls += static_cast<int>(queue_.batches().size()) + (view.clear == CameraClearFlags::Skybox ? 1 : 0);
        stats_.instances += static_cast<int>(queue_.instances().size());
        stats_.triangles += queue_.triangles();
        stats_.culled += queue_.culled();
    }
    for (auto& [id, overlay] : overlays_) overlay(width_, height_);
    backend_->endFrame();

    if (!pendingScreenshot_.empty()) {
        // Emptied before saving, so a failed save is logged once and not tried again each frame. A
        // request made while minimised waits here until a frame is drawn.
        const std::filesystem::path file = std::exchange(pendingScreenshot_, {});
        std::string error;
        if (saveScreenshot(file, error)) Log::info("Screenshot saved: " + file.string());
        else Log::error("Screenshot not saved: " + error);
    }
}

int Renderer::addOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    return nextOverlay_++;
}

void Renderer::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

int Renderer::addViewPass(ViewPass pass) {
    // Shares its counter with the overlays, so an id is unique across both lists.
    viewPasses_.emplace_back(nextOverlay_, std::move(pass));
    return nextOverlay_++;
}

void Renderer::removeViewPass(int id) {
    std::erase_if(viewPasses_, [id](const auto& entry) { return entry.first == id; });
}

void Renderer::requestScreenshot(std::filesystem::path file) { pendingScreenshot_ = std::move(file); }

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    Image image;
    if (!backend_->readPixels(image)) {
        error = "this renderer draws no pixels (headless)";
        return false;
    }
    return writePng(image, file, error);
}

std::filesystem::path screenshotFileName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct instead of the static one localtime shares.
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "steady-aim-%Y%m%d-%H%M%S.png", &local);
    return folder / name;
}

}  // namespace engine
