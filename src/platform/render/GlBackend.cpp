#include "platform/render/GlBackend.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace engine::render {
namespace {

// Runs before any shader compiles, so an unusable context fails with a plain message.
void requireContext() {
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if (version == 0) throw std::runtime_error("no current GL context for the renderer");
    if (desktop ? version < 33 : version < 30)
        throw std::runtime_error(std::string("the renderer needs OpenGL 3.3 or OpenGL ES 3.0, this context has ") +
                                 (desktop ? "OpenGL " : "OpenGL ES ") + std::to_string(version / 10) + "." +
                                 std::to_string(version % 10));
}

constexpr int kPurgeInterval = 600;  // frames between sweeps of freed meshes

}  // namespace

GlBackend::GlBackend() {
    requireContext();
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
}

bool GlBackend::build(std::optional<GlProgram>& program, const char* name, const char* vertex, const char* fragment) {
    if (program) return true;
    if (programsFailed_) return false;
    try {
        program.emplace(name, vertex, fragment);
    } catch (const std::runtime_error& e) {
        programsFailed_ = true;
        Log::error(std::string("Renderer: ") + e.what() + "; the scene will not be drawn");
        return false;
    }
    return true;
}

bool GlBackend::buildLit() {
    if (lit_) return true;
    if (!build(lit_, "lit", kLitVertexShader, kLitFragmentShader)) return false;
    const GlProgram& p = *lit_;
    litU_ = {p.uniform("uViewProjection"), p.uniform("uCameraPosition"), p.uniform("uToSun"),
             p.uniform("uSunColor"),       p.uniform("uAmbientSky"),     p.uniform("uAmbientGround"),
             p.uniform("uFogMode"),        p.uniform("uFogColor"),       p.uniform("uFogParams")};
    return true;
}

bool GlBackend::buildSky() {
    if (sky_) return true;
    if (!build(sky_, "sky", kSkyVertexShader, kSkyFragmentShader)) return false;
    const GlProgram& p = *sky_;
    skyU_ = {p.uniform("uInverseViewProjection"), p.uniform("uSkyColor"), p.uniform("uHorizonColor"),
             p.uniform("uGroundColor"),           p.uniform("uToSun"),    p.uniform("uSunColor"),
             p.uniform("uFog"),                   p.uniform("uFogColor")};
    return true;
}

GlBackend::~GlBackend() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlBackend::beginFrame(int width, int height) {
    // The first frame is on screen by now: what it did not need is built before it is.
    if (++framesBegun_ == 2 && buildSky()) buildLit();
    fences_.waitForSlot();
    width_ = width;
    height_ = height;
    if (++framesSincePurge_ >= kPurgeInterval) {
        framesSincePurge_ = 0;
        meshes_.purgeExpired();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::clearView(const ViewSetup& view) {
    const PixelRect& r = view.viewport;
    glViewport(r.x, r.y, r.width, r.height);
    // glClear ignores the viewport; the scissor is what keeps one view's clear from wiping its
    // neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    // drawSky turns depth writes off and drawView returns early on an empty queue, so without this
    // line the next view's depth clear could do nothing.
    glDepthMask(GL_TRUE);
    switch (view.clear) {
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::drawSky(const ViewSetup& view, const FrameLighting& l) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_->id());
    const Mat4 inverse = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(skyU_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyU_.skyColor, 1, glm::value_ptr(l.skyColor));
    glUniform3fv(skyU_.horizonColor, 1, glm::value_ptr(l.horizonColor));
    glUniform3fv(skyU_.groundColor, 1, glm::value_ptr(l.groundColor));
    glUniform3fv(skyU_.toSun, 1, glm::value_ptr(l.toSun));
    glUniform3fv(skyU_.sunColor, 1, glm::value_ptr(l.sunColor));
    glUniform1i(skyU_.fog, l.fog ? 1 : 0);
    glUniform3fv(skyU_.fogColor, 1, glm::value_ptr(l.fogColor));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::uploadInstances(const RenderQueue& queue) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(queue.instances().size() * sizeof(InstanceData));
    // Grows by half as much again, with a floor of 64 instances, and never shrinks. From empty, 10
    // instances reserve 64 and 100 reserve 150, so a later frame with 120 keeps the same size.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes + bytes / 2, 64 * static_cast<GLsizeiptr>(sizeof(InstanceData)));
    }
    // A fresh store each time lets the driver keep drawing from the previous one.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, queue.instances().data());
}

void GlBackend::setLitUniforms(const ViewSetup& view, const FrameLighting& l) {
    glUseProgram(lit_->id());
    glUniformMatrix4fv(litU_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(litU_.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform3fv(litU_.toSun, 1, glm::value_ptr(l.toSun));
    glUniform3fv(litU_.sunColor, 1, glm::value_ptr(l.sunColor));
    glUniform3fv(litU_.ambientSky, 1, glm::value_ptr(l.ambientSky));
    glUniform3fv(litU_.ambientGround, 1, glm::value_ptr(l.ambientGround));
    const int fogMode = !l.fog ? 0 : l.fogMode == FogMode::Linear ? 1 : l.fogMode == FogMode::Exponential ? 2 : 3;
    glUniform1i(litU_.fogMode, fogMode);
    glUniform3fv(litU_.fogColor, 1, glm::value_ptr(l.fogColor));
    glUniform3f(litU_.fogParams, l.fogStart, l.fogEnd, l.fogDensity);
}

// OpenGL 3.3 and ES 3.0 have no base-instance draw, so a batch's start goes into the attribute
// offsets: firstInstance 5 moves each pointer five strides on. The pointers are recorded in the
// bound vertex array and refer to the buffer on GL_ARRAY_BUFFER, so both must be bound before the
// call.
void GlBackend::pointInstanceAttributes(std::uint32_t firstInstance) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // A mat4 attribute takes four consecutive locations, one per 16-byte column; c = 2 reads from
    // 32 bytes into model.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kAttrModel0 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * 16));
    glVertexAttribPointer(kAttrNormal0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal0)));
    glVertexAttribPointer(kAttrNormal0 + 1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal1)));
    glVertexAttribPointer(kAttrNormal0 + 2, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal2)));
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kAttrEmission, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

void GlBackend::drawView(const ViewSetup& view, const FrameLighting& lighting, const RenderQueue& queue) {
    clearView(view);
    if (view.clear == CameraClearFlags::Skybox && buildSky()) drawSky(view, lighting);
    if (queue.batches().empty() || !buildLit()) return;

    uploadInstances(queue);
    setLitUniforms(view, lighting);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    bool blending = true;
    for (const DrawBatch& batch : queue.batches()) {
        if (blending != batch.transparent) {
            blending = batch.transparent;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glDepthMask(blending ? GL_FALSE : GL_TRUE);
        }
        // Meshes wind outward in the left-handed world; the mirror into GL's eye space turns
        // that clockwise on screen, and a mirrored instance turns it back.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        const GpuMesh& gpu = meshes_.get(*batch.mesh);
        const Submesh& sub = (*batch.mesh)->submeshes[batch.submesh];
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        pointInstanceAttributes(batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), gpu.indexType,
                                reinterpret_cast<const void*>(static_cast<size_t>(sub.firstIndex) * static_cast<size_t>(gpu.indexSize)),
                                static_cast<GLsizei>(batch.instanceCount));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The fence goes in after the frame's draws, since it signals once the commands before it are
// done. The rest puts depth testing, culling, winding and the program back to GL's defaults and
// the viewport back to the full frame.
void GlBackend::endFrame() {
    fences_.closeFrame();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glViewport(0, 0, width_, height_);
}

// Returns false and leaves the image alone while the frame size is zero, as it is before the first
// beginFrame. Call it before the buffers are swapped, because the back buffer's contents are
// undefined afterwards.
bool GlBackend::readPixels(Image& out) {
    if (width_ <= 0 || height_ <= 0) return false;
    out.width = width_;
    out.height = height_;
    const size_t row = static_cast<size_t>(width_) * 4;
    out.pixels.resize(row * static_cast<size_t>(height_));
    // Rows must be packed without padding: at a width of 3 a row is 12 bytes, and an alignment of
    // 8 would space rows 16 bytes apart and run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL's rows run from the bottom; pictures from the top.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = out.pixels.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = out.pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return true;
}

}  // namespace engine::render
