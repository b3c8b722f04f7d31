#pragma once
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The engine's vector types. Game code names these, never the maths library behind them.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline Quat quatIdentity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as a player's
// view turns: pitch about the local X axis, yaw about the world Y axis.
Quat eulerDegrees(const Vec3& degrees);
Vec3 toEulerDegrees(const Quat& rotation);

}  // namespace engine
