/*
 * Checks that drawing a settled scene makes no heap allocations, once with NullBackend and once
 * with OpenGL. buildScene fills a Runtime, and allocationsOverFrames runs warm-up frames before it
 * counts through the shared allocations and counting variables.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GlTestContext.h"
#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "support/AllocationCounter.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"

using namespace engine;
using allocation_test::allocations;
using allocation_test::counting;

namespace {

// A field of props of a few kinds, some see-through, seen by a main and a weapon camera.
void buildScene(Runtime& runtime) {
    MeshBuilder b;
    b.add(shapes::cylinder(0.2f, 0.5f), Mat4(1), 0);
    b.add(shapes::sphere(0.1f), glm::translate(Mat4(1), Vec3(0, 0.3f, 0)), 1);
    std::vector<AssetRef<Mesh>> meshes = {std::make_shared<const Mesh>(shapes::box()),
                                          std::make_shared<const Mesh>(b.build("lamp", {Color{}, Color{}}))};
    runtime.createObject("sun").addComponent<Light>().transform().setEulerAngles(Vec3(40, 30, 0));
    runtime.createObject("cam").addComponent<Camera>().cullingMask = ~(1 << 8);
    Camera& weapon = runtime.createObject("weapon").addComponent<Camera>();
    weapon.depth = 1;
    weapon.clearFlags = CameraClearFlags::DepthOnly;
    weapon.cullingMask = 1 << 8;
    // Lays the props out 40 to a row in 50 rows: i = 85 gives x = 85 % 40 - 20 = -15 and z = 85 /
    // 40 + 3 = 5. One in a hundred goes to layer 8, which just the weapon camera draws.
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = runtime.createObject("prop");
        o.setLayer(i % 100 == 0 ? 8 : 0);
        o.transform().setPosition(Vec3(static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40) + 3));
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = meshes[static_cast<size_t>(i) % meshes.size()];
        // Alpha 0.5 makes every seventh prop see-through, so blended drawing is covered too.
        if (i % 7 == 0) r.materials = {Material{Color{1, 1, 1, 0.5f}, 0}};
    }
}

long allocationsOverFrames(Runtime& runtime, int frames) {
    for (int i = 0; i < 3; ++i) runtime.frame(1.0f / 60);  // first frames size the buffers
    // Reset after the warm-up and switched off before returning, so neither the first frames nor
    // the test framework's own work is counted.
    allocations = 0;
    counting = true;
    for (int i = 0; i < frames; ++i) runtime.frame(1.0f / 60);
    counting = false;
    return allocations;
}

}  // namespace

TEST(RenderAllocations, SteadyFramesAllocateNothingHeadless) {
    Runtime runtime;
    Renderer::install(runtime, std::make_unique<render::NullBackend>());
    buildScene(runtime);
    EXPECT_EQ(allocationsOverFrames(runtime, 10), 0);
}

TEST(RenderAllocations, SteadyFramesAllocateNothingWithOpenGl) {
    render_test::GlTestContext gl(320, 180);
    ASSERT_TRUE(gl.ok()) << gl.error();
    Runtime runtime;
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer.setSurfaceSize(320, 180);
    buildScene(runtime);
    EXPECT_EQ(allocationsOverFrames(runtime, 5), 0);
    // Takes the renderer down while the GL context exists; gl is declared before runtime and so
    // outlives it.
    runtime.services().remove<Renderer>();
}
