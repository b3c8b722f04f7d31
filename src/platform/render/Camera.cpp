/*
 * Keeps enabled cameras listed in the runtime's render registry and converts between world,
 * viewport and screen coordinates. World points pass through the view matrix, the projection and
 * the divide by w; `rect` and the surface size then turn viewport fractions into pixels. Rays take
 * the same path backwards through the inverse matrix.
 */
#include "platform/render/Camera.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

std::span<const EnumName<CameraClearFlags>> enumNames(CameraClearFlags) {
    static constexpr std::array<EnumName<CameraClearFlags>, 4> names{{
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"DepthOnly", CameraClearFlags::DepthOnly},
        {"Nothing", CameraClearFlags::Nothing},
    }};
    return names;
}

Camera::~Camera() {
    // Covers destruction while still registered; `onDisable` clears the pointer, so a camera
    // already removed is not removed again.
    if (registry_) registry_->remove(*this);
}

void Camera::onEnable() {
    registry_ = &RenderRegistry::of(runtime());
    registry_->add(*this);
}

void Camera::onDisable() {
    if (registry_) registry_->remove(*this);
    registry_ = nullptr;
}

bool Camera::drawsLayer(int layer) const {
    // The range test keeps the shift valid. A mask of 5 (binary 101) draws layers 0 and 2.
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(cullingMask) >> layer) & 1u);
}

float Camera::aspect() const {
    // On a 1280x720 surface, a `rect` of half width and full height gives 640 / 720, about 0.89.
    const float w = surface_.x * rect.z, h = surface_.y * rect.w;
    return h > 0 && w > 0 ? w / h : 1.0f;
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    const float fov = glm::radians(glm::clamp(fieldOfView, 0.01f, 179.0f));
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near so the projection never divides by zero: near 0.3 with far 0 gives
    // 0.3003.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(fov, aspectRatio, nearPlane, farPlane);
}

Mat4 Camera::viewMatrix() const {
    // The world is left-handed (+Z forward); GL's eye space looks down -Z, hence the mirror.
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale does not affect the view.
    const Mat4 cameraToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec4 eye = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * eye;
    // Clip w is the distance in front of the camera, so it is zero for points level with it, where
    // the divide is impossible.
    if (clip.w == 0) return Vec3(0.5f, 0.5f, 0);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return Vec3((rect.x + v.x * rect.z) * surface_.x, (rect.y + v.y * rect.w) * surface_.y, v.z);
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
    const Mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    const Vec2 ndc = viewport * 2.0f - 1.0f;
    const Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    const Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    // The ray starts on the near plane, not at the camera's position.
    const Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const Vec2 size(surface_.x * rect.z, surface_.y * rect.w);
    const Vec2 origin(surface_.x * rect.x, surface_.y * rect.y);
    // An empty viewport cannot be divided by, so the ray goes through its centre.
    return viewportPointToRay(size.x > 0 && size.y > 0 ? (screen - origin) / size : Vec2(0.5f));
}

Camera* Camera::main(Runtime& runtime) {
    if (auto* registry = runtime.services().find<RenderRegistry>())
        for (Camera* c : registry->cameras())
            if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

STEADY_REGISTER(Camera) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect);
}

}  // namespace engine
