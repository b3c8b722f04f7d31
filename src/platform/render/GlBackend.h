#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <optional>

#include "platform/render/GlFrameFences.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShaders.h"
#include "platform/render/RenderBackend.h"

namespace engine::render {

// Draws with OpenGL 3.3 core or OpenGL ES 3.0 into the current context's default framebuffer.
// Create it with the context current and destroy it before the context goes.
//
// The sky and lit programs are each built by the first view that draws with them, or at the
// start of the second frame, whichever comes first: a first frame without meshes (the splash)
// is shown without compiling the lit program. A program that fails to build is logged once and
// what it draws is left out from then on.
class GlBackend : public RenderBackend {
public:
    GlBackend();  // throws std::runtime_error when the context is too old
    ~GlBackend() override;

    void beginFrame(int width, int height) override;
    void drawView(const ViewSetup& view, const FrameLighting& lighting, const RenderQueue& queue) override;
    void endFrame() override;
    bool readPixels(Image& out) override;

    size_t uploadedMeshes() const { return meshes_.size(); }
    bool litProgramBuilt() const { return lit_.has_value(); }
    const GlFrameFences& fences() const { return fences_; }

private:
    bool build(std::optional<GlProgram>& program, const char* name, const char* vertex, const char* fragment);
    bool buildLit();
    bool buildSky();
    void clearView(const ViewSetup& view);
    void drawSky(const ViewSetup& view, const FrameLighting& lighting);
    void uploadInstances(const RenderQueue& queue);
    void setLitUniforms(const ViewSetup& view, const FrameLighting& lighting);
    void pointInstanceAttributes(std::uint32_t firstInstance);

    std::optional<GlProgram> lit_;
    std::optional<GlProgram> sky_;
    bool programsFailed_ = false;
    int framesBegun_ = 0;
    GlMeshCache meshes_;
    GlFrameFences fences_;
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    int width_ = 0;
    int height_ = 0;
    int framesSincePurge_ = 0;

    struct LitUniforms {
        GLint viewProjection, cameraPosition, toSun, sunColor, ambientSky, ambientGround, fogMode, fogColor, fogParams;
    } litU_{};
    struct SkyUniforms {
        GLint inverseViewProjection, skyColor, horizonColor, groundColor, toSun, sunColor, fog, fogColor;
    } skyU_{};
};

}  // namespace engine::render
