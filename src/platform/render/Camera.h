#pragma once
#include <span>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace engine {

class RenderRegistry;
class Runtime;

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
std::span<const EnumName<CameraClearFlags>> enumNames(CameraClearFlags);

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

// A view into the world from its object's position along its forward (+Z) axis. Cameras draw
// in increasing `depth`, each only the layers in its culling mask, so a weapon camera with its
// own field of view can draw over the main camera after clearing depth only.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;  // bit n set: layer n is drawn
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Vec4 rect{0, 0, 1, 1};  // viewport in fractions of the window: x, y (from the bottom left), width, height

    ~Camera() override;

    bool drawsLayer(int layer) const;

    // The size in pixels of the surface the camera last drew to (or was told about) and the
    // aspect ratio of its viewport there.
    Vec2 surfaceSize() const { return surface_; }
    void setSurfaceSize(Vec2 pixels) { surface_ = pixels; }
    float aspect() const;

    // GL clip space from GL eye space, and GL eye space (looking down -Z) from the world.
    Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewMatrix() const;

    // Viewport points are (0, 0) at the viewport's bottom left to (1, 1) at its top right, with
    // z the distance in front of the camera; screen points are in surface pixels, also from the
    // bottom left.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Ray viewportPointToRay(const Vec2& viewport) const;
    Ray screenPointToRay(const Vec2& screen) const;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main(Runtime& runtime);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Vec2 surface_{1280, 720};
    RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
