#pragma once
#include <cstdint>

#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"

namespace engine::render {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // from the bottom left of the surface
};

// One camera's view of the frame, in GL terms.
struct ViewSetup {
    const Camera* camera = nullptr;
    Mat4 view{1};
    Mat4 projection{1};
    Mat4 viewProjection{1};
    Vec3 position{0};
    PixelRect viewport;
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
};

// The sun, ambient light, sky and fog of the frame; colours already in linear light.
struct FrameLighting {
    Vec3 toSun{0, 1, 0};
    Vec3 sunColor{0};  // colour × intensity; zero when the scene has no light
    Vec3 ambientSky{0};
    Vec3 ambientGround{0};
    Vec3 skyColor{0};
    Vec3 horizonColor{0};
    Vec3 groundColor{0};
    bool fog = false;
    Vec3 fogColor{0};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;
};

// Per-instance data as the GPU reads it: world matrix, normal matrix (columns), colour
// (as authored, sRGB) and emission.
struct InstanceData {
    Mat4 model{1};
    Vec3 normal0{1, 0, 0};
    Vec3 normal1{0, 1, 0};
    Vec3 normal2{0, 0, 1};
    Vec4 color{1};
    float emission = 0;
};
static_assert(sizeof(InstanceData) == 30 * sizeof(float), "instance data must be tightly packed");

// A run of instances of one submesh drawn with one call.
struct DrawBatch {
    const AssetRef<Mesh>* mesh = nullptr;
    std::uint32_t submesh = 0;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    bool transparent = false;
    bool mirrored = false;  // negative-determinant transforms flip the triangles' winding
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;
    long long triangles = 0;
    int culled = 0;  // renderers outside a camera's view, counted per camera
};

}  // namespace engine::render
