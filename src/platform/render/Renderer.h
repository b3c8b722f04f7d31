#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderTypes.h"

namespace engine {

class Runtime;

// A runtime's renderer: in the frame's Render phase it draws every enabled camera in depth
// order through its backend, then the overlays (the UI), then writes a requested screenshot.
// The window owner tells it the drawable size and swaps buffers after the frame.
class Renderer {
public:
    using Overlay = std::function<void(int width, int height)>;
    // Draws more into a camera's view after its meshes (the particles); returns its draw calls.
    using ViewPass = std::function<int(const render::ViewSetup& view)>;

    Renderer(Runtime& runtime, std::unique_ptr<render::RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Installs a renderer as the runtime's service; it draws from the next frame on.
    static Renderer& install(Runtime& runtime, std::unique_ptr<render::RenderBackend> backend);

    void setSurfaceSize(int width, int height);
    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }

    // Draws the frame now (the Render phase hook calls this).
    void render();

    const render::RenderStats& stats() const { return stats_; }
    render::RenderBackend& backend() { return *backend_; }

    // Drawn after the cameras, in the order added, on the whole surface.
    int addOverlay(Overlay overlay);
    void removeOverlay(int id);
    // Run for every camera after its meshes, in the order added.
    int addViewPass(ViewPass pass);
    void removeViewPass(int id);

    // Written as a PNG once the next frame is drawn; the result is logged.
    void requestScreenshot(std::filesystem::path file);
    // Writes what has been drawn so far (call between the frame and the buffer swap).
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);
    bool capture(Image& out) { return backend_->readPixels(out); }

private:
    render::FrameLighting gatherLighting() const;
    bool setUpView(const Camera& camera, render::ViewSetup& view) const;

    Runtime& runtime_;
    std::unique_ptr<render::RenderBackend> backend_;
    int hook_ = 0;
    int width_ = 1280;
    int height_ = 720;
    render::RenderStats stats_;
    render::RenderQueue queue_;
    std::vector<Camera*> cameraOrder_;
    std::vector<std::pair<int, Overlay>> overlays_;
    std::vector<std::pair<int, ViewPass>> viewPasses_;
    int nextOverlay_ = 1;
    std::filesystem::path pendingScreenshot_;
};

// A file name for a screenshot taken now, in `folder`: steady-aim-YYYYMMDD-HHMMSS.png.
std::filesystem::path screenshotFileName(const std::filesystem::path& folder);

}  // namespace engine
