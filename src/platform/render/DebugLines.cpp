#include "platform/render/DebugLines.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlDebugLinePass.h"
#include "platform/render/Renderer.h"

namespace engine {

DebugLines::DebugLines(Runtime& runtime, Renderer* renderer) : runtime_(runtime), renderer_(renderer) {
    vertices_.reserve(1 << 14);
    if (renderer_) {
        if (dynamic_cast<render::GlBackend*>(&renderer_->backend())) {
            try {
                gl_ = std::make_unique<render::GlDebugLinePass>();
            } catch (const std::runtime_error& e) {
                Log::error(std::string("Debug lines: ") + e.what() + "; the overlay will not be drawn");
            }
        }
        pass_ = renderer_->addViewPass([this](const render::ViewSetup& view) { return drawView(view); });
    }
    // Last frame's lines go as a frame begins (they stay readable between frames); this
    // frame's come with the updates.
    hook_ = runtime_.addHook(FramePhase::Input, [this] { clear(); });
}

DebugLines::~DebugLines() {
    runtime_.removeHook(hook_);
    if (renderer_ && runtime_.services().find<Renderer>() == renderer_) renderer_->removeViewPass(pass_);
}

DebugLines& DebugLines::of(Runtime& runtime) {
    if (DebugLines* found = runtime.services().find<DebugLines>()) return *found;
    return runtime.services().emplace<DebugLines>(runtime, runtime.services().find<Renderer>());
}

void DebugLines::line(const Vec3& from, const Vec3& to, const Color& color) {
    if (!shown) return;
    vertices_.push_back({from, color});
    vertices_.push_back({to, color});
}

void DebugLines::sphere(const Vec3& center, float radius, const Color& color) {
    if (!shown) return;
    constexpr int kSegments = 12;
    for (int axis = 0; axis < 3; ++axis) {
        auto at = [&](int i) {
            const float a = static_cast<float>(i) * 6.2831853f / kSegments;
            const float c = std::cos(a) * radius, s = std::sin(a) * radius;
            return center + (axis == 0 ? Vec3(0, c, s) : axis == 1 ? Vec3(c, 0, s) : Vec3(c, s, 0));
        };
        for (int i = 0; i < kSegments; ++i) line(at(i), at(i + 1), color);
    }
}

int DebugLines::drawView(const render::ViewSetup& view) {
    // Over the world's view only, not again over the weapon camera's.
    if (!shown || !gl_ || vertices_.empty() || view.camera != Camera::main(runtime_)) return 0;
    gl_->draw(view, vertices_.data(), vertices_.size());
    return 1;
}

}  // namespace engine
