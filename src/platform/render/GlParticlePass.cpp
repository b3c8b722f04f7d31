/*
 * Draws particles as instanced quads that have no vertex buffer of their own: the vertex shader
 * builds the corners from gl_VertexID and takes the rest from a per-instance record. draw uploads
 * the whole list, sets the state the batches share, then for each batch picks the blend and shape,
 * aims the attributes at its first instance and draws four vertices per instance. It tests against
 * the depth already in the framebuffer, so it belongs after the same view's drawView and before
 * that depth is cleared.
 */
#include "platform/render/GlParticlePass.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::render {
namespace {

// The quad's corners come from the vertex index (a four-vertex strip), the rest from the
// instance. Quads face the camera in eye space; a streak stretches the quad along the motion's
// on-screen direction, trailing behind the particle's centre.
const char* const kParticleVertexShader = R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aStreakSpin;
layout(location = 3) in float aSeed;

uniform mat4 uView;
uniform mat4 uProjection;

out vec2 vUv;
out vec4 vColor;
out float vSeed;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float((gl_VertexID >> 1) & 1) * 2.0 - 1.0);
    vec3 center = (uView * vec4(aCenterSize.xyz, 1.0)).xyz;
    float halfSize = aCenterSize.w * 0.5;
    vec2 streak = (mat3(uView) * aStreakSpin.xyz).xy;
    float streakLength = length(streak);
    vec2 axis;
    float halfLength = halfSize;
    if (streakLength > 0.0001) {
        axis = streak / streakLength;
        halfLength += streakLength * 0.5;
        center.xy -= streak * 0.5;
    } else {
        axis = vec2(cos(aStreakSpin.w), sin(aStreakSpin.w));
    }
    vec2 side = vec2(-axis.y, axis.x);
    vec3 p = center + vec3(side * (corner.x * halfSize) + axis * (corner.y * halfLength), 0.0);
    gl_Position = uProjection * vec4(p, 1.0);
    vUv = corner;
    vColor = aColor;
    vSeed = aSeed;
}
)";

// Each shape is an alpha mask over the quad (uv from -1 to 1); colours stay as authored.
const char* const kParticleFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vSeed;

uniform int uShape;  // 0 soft, 1 smoke, 2 spark, 3 shard, 4 flash

out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

void main() {
    float r2 = dot(vUv, vUv);
    vec3 c = vColor.rgb;
    float a;
    if (uShape == 1) {
        vec2 q = vUv * 1.7 + vec2(vSeed * 37.0, vSeed * 11.0);
        float n = noise(q) * 0.65 + noise(q * 2.3) * 0.35;
        float f = clamp(1.0 - r2 * (0.55 + n), 0.0, 1.0);
        a = f * f * (0.6 + 0.4 * n);
        c *= 0.85 + 0.3 * n;
    } else if (uShape == 2) {
        float across = max(1.0 - vUv.x * vUv.x, 0.0);
        float along = max(1.0 - pow(abs(vUv.y), 4.0), 0.0);
        float core = pow(across, 6.0);
        a = across * across * along;
        c = mix(c, vec3(1.0), core * 0.7);
    } else if (uShape == 3) {
        float d = abs(vUv.x) * (1.4 + vSeed) + abs(vUv.y + 0.25 * vSeed * vUv.x);
        float edge = fwidth(d);
        a = 1.0 - smoothstep(1.0 - edge, 1.0, d);
        c *= 0.8 + 0.5 * smoothstep(0.6, 0.0, abs(vUv.x + vUv.y - (vSeed - 0.5)));
    } else if (uShape == 4) {
        float r = sqrt(r2);
        float angle = atan(vUv.y, vUv.x) + vSeed * 6.2832;
        float rays = pow(abs(cos(angle * 2.5)), 10.0) * max(1.0 - r, 0.0);
        float core = pow(max(1.0 - r * 1.8, 0.0), 2.0);
        a = clamp(core + rays, 0.0, 1.0);
        c = mix(c, vec3(1.0), core * 0.6);
    } else {
        float f = max(1.0 - r2, 0.0);
        a = f * f;
    }
    fragColor = vec4(c, vColor.a * a);
}
)";

}  // namespace

GlParticlePass::GlParticlePass() : program_("particle", kParticleVertexShader, kParticleFragmentShader) {
    viewU_ = program_.uniform("uView");
    projectionU_ = program_.uniform("uProjection");
    shapeU_ = program_.uniform("uShape");
    glGenBuffers(1, &buffer_);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Locations 0 to 3 are the shader's four inputs. A divisor of 1 advances them once per
    // instance, so the four corners of a quad read the same record.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GlParticlePass::~GlParticlePass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlParticlePass::upload(const ParticleDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto bytes = static_cast<GLsizeiptr>(list.instances.size() * sizeof(ParticleInstance));
    // Reserves half as much again as needed, and at least 256 instances: 10 instances reserve 256,
    // and 300 reserve 450. The capacity never shrinks.
    if (bytes > capacity_) capacity_ = std::max<GLsizeiptr>(bytes + bytes / 2, 256 * static_cast<GLsizeiptr>(sizeof(ParticleInstance)));
    // A fresh store each time lets the driver keep drawing from the previous one.
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.instances.data());
}

// Bakes the batch's start into the offsets, as the backend does for meshes. It needs vao_ bound
// and buffer_ on GL_ARRAY_BUFFER, because each pointer call captures that buffer.
void GlParticlePass::pointAttributes(std::uint32_t firstInstance) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(ParticleInstance);
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // The w component is the quad's full size; the shader halves it.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, centerSize)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, color)));
    // The streak in xyz is turned into eye space, and w is an angle in radians used only when the
    // on-screen streak is 0.0001 or shorter. With size 2 and an on-screen streak of 4, the half
    // length is 1 + 2 = 3 and the centre moves back 2, so the quad reaches 1 ahead of the particle
    // and 5 behind it.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, streakSpin)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, seed)));
}

void GlParticlePass::draw(const ViewSetup& view, const ParticleDrawList& list) {
    if (list.batches.empty()) return;
    upload(list);
    const PixelRect& r = view.viewport;
    glViewport(r.x, r.y, r.width, r.height);
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewU_, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(projectionU_, 1, GL_FALSE, glm::value_ptr(view.projection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Particles are tested against the scene but leave its depth as it was, so one quad cannot cut
    // a hole in another drawn after it.
    glDepthMask(GL_FALSE);
    // drawView leaves culling on and the winding of its last batch, neither of which suits these
    // quads, so culling is turned off.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (const ParticleBatch& batch : list.batches) {
        // Additive adds the colour scaled by its alpha, so overlaps brighten and the order of
        // drawing does not change the sum. The other mode covers what lies behind, and there the
        // order shows.
        if (batch.material.blend == ParticleBlend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The enum's value goes to the shader as it is, so its order must match the numbers listed
        // at uShape; a number outside 1 to 4 draws the soft disc.
        glUniform1i(shapeU_, static_cast<GLint>(batch.material.shape));
        pointAttributes(batch.firstInstance);
        // Vertex indices 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), which a strip
        // joins into two triangles.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.instanceCount));
    }
    glBindVertexArray(0);
    // Puts blending and depth writes back, since a depth clear does nothing while depth writes are
    // off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
