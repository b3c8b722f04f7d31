/*
 * Checks the camera's mapping between world, viewport and screen, its layer mask and the lookup of
 * the main camera. The fixture makes cameras with a 1600 x 900 surface, and the projection tests
 * compare points worked out by hand from the field of view, or send a projected point back through
 * a ray and see whether it hits the target. Depth comes back in z as distance along the view.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera& makeCamera(Vec3 position, Vec3 euler) {
        GameObject& o = runtime.createObject("cam");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        Camera& c = o.addComponent<Camera>();
        c.setSurfaceSize(Vec2(1600, 900));
        return c;
    }
    Runtime runtime;
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(CameraTest, ProjectsAlongTheWorldsForwardAxis) {
    Camera& cam = makeCamera(Vec3(1, 2, 3), Vec3(0));
    // With 90 degrees the half height equals the distance, tan(45) = 1, so at 10 units the top
    // edge is 10 up and the right edge 10 * 16 / 9 = 17.8 across.
    cam.fieldOfView = 90;
    const float d = 10;
    expectNear(cam.worldToViewportPoint(Vec3(1, 2, 3 + d)), Vec3(0.5f, 0.5f, d));
    // The vertical field of view spans the viewport's height; the width follows the aspect.
    expectNear(cam.worldToViewportPoint(Vec3(1, 2 + d, 3 + d)), Vec3(0.5f, 1, d));
    expectNear(cam.worldToViewportPoint(Vec3(1 + d * 16 / 9.0f, 2, 3 + d)), Vec3(1, 0.5f, d));
    expectNear(cam.worldToScreenPoint(Vec3(1 - d * 16 / 9.0f, 2 - d, 3 + d)), Vec3(0, 0, d));
    // Behind the camera is negative distance.
    EXPECT_LT(cam.worldToViewportPoint(Vec3(1, 2, 3 - d)).z, 0);
}

TEST_F(CameraTest, FollowsTheObjectsTurnAndPitch) {
    // Yaw 90 looks along +X; a positive pitch looks down.
    Camera& yawed = makeCamera(Vec3(0), Vec3(0, 90, 0));
    expectNear(yawed.worldToViewportPoint(Vec3(5, 0, 0)), Vec3(0.5f, 0.5f, 5));
    EXPECT_GT(yawed.worldToViewportPoint(Vec3(5, 0, -1)).x, 0.5f) << "-Z is on the right when facing +X";
    Camera& pitched = makeCamera(Vec3(0), Vec3(30, 0, 0));
    // The point lies 30 degrees below the horizontal, at y = -2.31 for z = 4, so a camera pitched
    // down by 30 sees it in the centre.
    const Vec3 p = pitched.worldToViewportPoint(Vec3(0, -std::tan(glm::radians(30.0f)) * 4, 4));
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);
}

TEST_F(CameraTest, RaysThroughViewportPointsHitWhatProjectsThere) {
    Camera& cam = makeCamera(Vec3(3, 1, -2), Vec3(10, 35, 0));
    cam.fieldOfView = 50;
    cam.rect = Vec4(0.25f, 0, 0.5f, 1);
    for (Vec3 target : {Vec3(4, 0, 6), Vec3(10, 3, 2), Vec3(2, -1, 9)}) {
        const Vec3 v = cam.worldToViewportPoint(target);
        const Ray ray = cam.viewportPointToRay(Vec2(v));
        const Vec3 toTarget = glm::normalize(target - ray.origin);
        // A dot product above 0.99999 allows about a quarter of a degree between the directions.
        EXPECT_GT(glm::dot(ray.direction, toTarget), 0.99999f);
        const Vec3 screen = cam.worldToScreenPoint(target);
        EXPECT_GT(glm::dot(cam.screenPointToRay(Vec2(screen)).direction, toTarget), 0.99999f);
    }
    // The rect takes half the surface's width, 1600 * 0.5 = 800, and its full height.
    EXPECT_NEAR(cam.aspect(), 800.0f / 900.0f, 1e-5f);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera& cam = makeCamera(Vec3(0), Vec3(0));
    struct Case {
        int mask, layer;
        bool drawn;
    };
    // Layer 31 uses the mask's sign bit. Layers 32 and -1 have no bit, so even a full mask must
    // refuse them.
    for (Case c : {Case{-1, 0, true}, Case{-1, 31, true}, Case{0, 0, false}, Case{1 << 8, 8, true}, Case{1 << 8, 0, false},
                   Case{~(1 << 8), 8, false}, Case{~(1 << 8), 9, true}, Case{static_cast<int>(0x80000000u), 31, true},
                   Case{-1, 32, false}, Case{-1, -1, false}}) {
        cam.cullingMask = c.mask;
        EXPECT_EQ(cam.drawsLayer(c.layer), c.drawn) << "mask " << c.mask << " layer " << c.layer;
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedSo) {
    EXPECT_EQ(Camera::main(runtime), nullptr);
    makeCamera(Vec3(0), Vec3(0));
    Camera& main = makeCamera(Vec3(0), Vec3(0));
    main.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(runtime), &main);
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(runtime), nullptr);
}
