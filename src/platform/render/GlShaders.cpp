/*
 * Builds GL programs from shader bodies and holds the sources for solid geometry and the sky. A
 * GlProgram compiles both stages behind a version header suited to the context, links them and
 * owns the result, and a failure is thrown with the driver's log. The attribute locations written
 * in the lit vertex shader must agree with the kAttr constants that the mesh cache and backend
 * use.
 */
#include "platform/render/GlShaders.h"

#include <stdexcept>
#include <vector>

namespace engine::render {
namespace {

// GLSL wants #version ahead of all other code, so the bodies carry none and this goes in front. ES
// also has no default float precision in fragment shaders, hence the precision lines.
std::string header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint compile(const char* name, GLenum stage, const char* body) {
    const std::string source = header() + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report a length of 0; one zeroed byte then still gives a valid empty string
        // for the message.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

// A constructor that throws never gets its destructor run, so each failure path here deletes what
// has been made so far before the exception leaves.
GlProgram::GlProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and goes when the program does, so this is
    // fine even before the link status is read.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        glDeleteProgram(program_);
        throw std::runtime_error(std::string(name) + " program does not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// Gives -1 for a name the linked program does not use, for instance one the compiler dropped. The
// glUniform calls silently ignore -1, so a misspelt name shows up as a missing effect and not as
// an error.
GLint GlProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

// Solid geometry: half-Lambert sun, hemispheric ambient, emission, distance fog. Colours arrive
// as authored (sRGB), are lit in linear light and leave as sRGB again.
const char* const kLitVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmission;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out float vEmission;

void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(2.2)), aColor.a);
    vEmission = clamp(aEmission, 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Expects uToSun at unit length. The sun term is squared after wrapping: a surface facing the sun
// gets 1, one side-on gets 0.5 * 0.5 = 0.25, and one facing away gets 0. Linear fog from 10 to 50
// leaves (50 - 30) / 40 = 0.5 of the colour at distance 30. Only the instance colour is decoded
// from sRGB, in the vertex shader; sun, ambient and fog colours enter the sum as they are set.
// Emission of 1 shows the plain colour, unlit but still fogged.
const char* const kLitFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;

uniform vec3 uCameraPosition;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density

out vec4 fragColor;

float fogVisibility(float d) {
    if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.z * d);
    if (uFogMode == 3) return exp(-(uFogParams.z * d) * (uFogParams.z * d));
    return 1.0;
}

void main() {
    vec3 n = normalize(vNormal);
    float wrap = dot(n, uToSun) * 0.5 + 0.5;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uSunColor * (wrap * wrap));
    vec3 c = mix(lit, vColor.rgb, vEmission);
    c = mix(uFogColor, c, fogVisibility(distance(vWorldPosition, uCameraPosition)));
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);
}
)";

// A full-screen triangle behind everything: a gradient from the ground colour through the
// horizon to the sky, with the sun's disc and glow, fading into the fog at the horizon.
const char* const kSkyVertexShader = R"(
out vec2 vNdc;

void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is the far point minus the near point, so the camera's position drops out. Below
// the horizon the ground colour is reached in full at a height of -0.25, where -h * 4 is 1, and
// fog has faded out once the height is 0.35 either way. The high power makes the sun's small disc
// and the low one its wide glow; looking straight at it adds 3.18 times the sun colour.
const char* const kSkyFragmentShader = R"(
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizonColor, uSkyColor, pow(h, 0.55))
                      : mix(uHorizonColor, uGroundColor, pow(min(-h * 4.0, 1.0), 0.5));
    if (uFog != 0) c = mix(uFogColor, c, smoothstep(0.0, 0.35, abs(h)));
    float s = max(dot(dir, uToSun), 0.0);
    c += uSunColor * (pow(s, 1500.0) * 3.0 + pow(s, 24.0) * 0.18);
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

}  // namespace engine::render
