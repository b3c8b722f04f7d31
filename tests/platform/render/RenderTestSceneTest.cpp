/*
 * A real scene file is loaded and drawn through OpenGL into a hidden window, and single pixels of
 * the captured image are compared. Places are chosen as points on named objects, carried from
 * local to world space, then through a camera to a pixel, so the tests depend on the object names
 * and layout in the scene data. The comparisons use margins instead of exact colours where
 * lighting is involved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GlTestContext.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/MeshAssets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene_io/SceneIo.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The weights add up to 1, so white gives 1 and the thresholds below read as fractions of it.
float brightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// The largest gap in any one colour channel, with alpha ignored.
float difference(Color a, Color b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The 3D test scene from the game's data, drawn by the real renderer at the benchmark size.
class RenderTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use renderer
        // without checking it for null.
        ASSERT_TRUE(gl.ok()) << gl.error();
        installMeshAssets(runtime, testing_support::dataDir());
        // The capture begins just before loading, because a load can return true and still have
        // logged errors.
        LogCapture log;
        ASSERT_TRUE(loadSceneFile(runtime, testing_support::dataDir() / "scenes/RenderTest.json"));
        ASSERT_EQ(log.errorCount(), 0);
        renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
        renderer->setSurfaceSize(kWidth, kHeight);
    }
    // TearDown runs before the fixture's members are destroyed, so the renderer goes while the GL
    // context still exists.
    void TearDown() override { runtime.services().remove<Renderer>(); }

    Image frame() {
        runtime.frame(1.0f / 60);
        Image image;
        // The image has to be read before the swap, since the back buffer's contents are undefined
        // afterwards.
        EXPECT_TRUE(renderer->capture(image));
        gl.swap();
        return image;
    }
    Camera& camera(const char* name) { return *runtime.find(name)->getComponent<Camera>(); }
    Color at(const Image& image, const Camera& cam, Vec3 world) const {
        const Vec3 s = cam.worldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows count down from the top, so y = 0
        // becomes row 719. The point must project inside the window.
        return image.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    Vec3 local(const char* object, Vec3 point) { return runtime.find(object)->transform().transformPoint(point); }

    // Declared before runtime and therefore destroyed after it, so the context outlives whatever
    // runtime owns.
    render_test::GlTestContext gl{kWidth, kHeight};
    Runtime runtime;
    Renderer* renderer = nullptr;
};

}  // namespace

TEST_F(RenderTestScene, LooksRightAtKnownPlaces) {
    const Image image = frame();
    if (const char* dir = std::getenv("STEADY_TEST_SCREENSHOTS")) {
        std::string error;
        EXPECT_TRUE(renderer->saveScreenshot(std::filesystem::path(dir) / "render-test.png", error)) << error;
    }
    const Camera& main = camera("Main Camera");
    EXPECT_EQ(renderer->stats().cameras, 2);

    const Color top = image.at(kWidth / 2, 2);
    EXPECT_GT(top.b, top.r + 0.15f) << "blue sky overhead";

    // Crate B turns one side to the sun and one away from it; both face the camera.
    const Color lit = at(image, main, local("Crate B", Vec3(0.455f, 0.5f, 0)));
    const Color shaded = at(image, main, local("Crate B", Vec3(0, 0.5f, -0.455f)));
    EXPECT_GT(brightness(lit), brightness(shaded) + 0.12f) << brightness(lit) << " vs " << brightness(shaded);
    EXPECT_GT(lit.r, lit.b + 0.1f) << "wood stays brown";

    // Past the fog's end the far tree is the fog colour; a near one keeps its green.
    const Color fog{0xc6 / 255.0f, 0xcf / 255.0f, 0xd8 / 255.0f, 1};
    // Full fog should replace the tree's own colour, so only a gap of under 3 steps of 255 is
    // allowed.
    EXPECT_LT(difference(at(image, main, local("Far Tree", Vec3(0, 3.2f, 0))), fog), 3.0f / 255);
    const Color near = at(image, main, local("Tree 2", Vec3(0, 3.2f, 0)));
    EXPECT_GT(difference(near, fog), 0.2f);
    EXPECT_GT(near.g, near.b);

    // The lamp's bulb glows at its own colour whatever the light.
    const Color bulb = at(image, main, local("Lamp", Vec3(0, 2.92f, 0)));
    EXPECT_GT(brightness(bulb), 0.85f);
}

TEST_F(RenderTestScene, TheRifleIsDrawnOnlyByTheWeaponCamera) {
    Camera& weapon = camera("Weapon Camera");
    const Vec3 stock = runtime.find("Rifle")->transform().transformPoint(Vec3(0, -0.02f, 0.05f));
    const Vec3 s = weapon.worldToScreenPoint(stock);
    const int x = static_cast<int>(s.x), y = kHeight - 1 - static_cast<int>(s.y);

    // The pixel is checked before any image is read, as a point off the screen would give an index
    // outside it.
    ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << s.x << ", " << s.y;
    const Color withRifle = frame().at(x, y);
    // Drawing again without the weapon camera must change this pixel. If the main camera drew the
    // rifle too, both frames would show it.
    weapon.setEnabled(false);
    const Color without = frame().at(x, y);
    EXPECT_GT(difference(withRifle, without), 0.1f);
    EXPECT_GT(withRifle.r, withRifle.b) << "the wooden stock";
}
