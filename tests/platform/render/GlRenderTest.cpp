#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "GlTestContext.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kStep = 1.0f / 60.0f;

float brightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The largest gap in a single channel, so red against green gives 1. Alpha is not compared.
float difference(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A real GL renderer in an offscreen window, and helpers to put things in its world.
class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
        renderer->setSurfaceSize(kWidth, kHeight);
    }
    void TearDown() override { runtime.services().remove<Renderer>(); }

    GameObject& object(const char* name, Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
        GameObject& o = runtime.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        o.transform().setLocalScale(scale);
        return o;
    }
    MeshRenderer& draw(GameObject& o, const AssetRef<Mesh>& mesh, Color color, float emission = 0) {
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.materials = {Material{color, emission}};
        return r;
    }
    Camera& camera(Vec3 position, Vec3 euler, const char* name = "Main Camera") {
        Camera& c = object(name, position, euler).addComponent<Camera>();
        // Tags the camera whatever its name, so a test with a second camera has to retag that one.
        c.gameObject().setTag("MainCamera");
        return c;
    }
    Light& sun(Vec3 euler, float intensity = 1.1f) {
        Light& l = object("Sun", Vec3(0), euler).addComponent<Light>();
        l.intensity = intensity;
        return l;
    }
    Image frame() {
        runtime.frame(kStep);
        Image image;
        // Captured before the swap, because a swap may leave the back buffer's contents undefined.
        EXPECT_TRUE(renderer->capture(image));
        gl.swap();
        return image;
    }
    // The picture's pixel where a world point lands for `cam`.
    static Color at(const Image& image, const Camera& cam, Vec3 world) {
        // Screen y grows upwards but image rows count down from the top, so y = 0 lands in row 359
        // of 360. The point must be in view, as nothing is clamped here.
        const Vec3 s = cam.worldToScreenPoint(world);
        return image.at(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }
    // Kept for a person to look at when STEADY_TEST_SCREENSHOTS names a folder.
    void keep(const char* name) {
        if (const char* dir = std::getenv("STEADY_TEST_SCREENSHOTS")) {
            std::string error;
            EXPECT_TRUE(renderer->saveScreenshot(std::filesystem::path(dir) / name, error)) << error;
        }
    }

    // Members are destroyed in reverse order, so the context, declared first, outlives the runtime
    // and the meshes.
    render_test::GlTestContext gl{kWidth, kHeight};
    Runtime runtime;
    Renderer* renderer = nullptr;
    AssetRef<Mesh> box = std::make_shared<const Mesh>(shapes::box());
    AssetRef<Mesh> ground = std::make_shared<const Mesh>(shapes::plane(Vec2(400)));
};

}  // namespace

TEST_F(GlRenderTest, SunlitBoxUnderASkyFadingIntoFog) {
    RenderSettings& settings = object("Render Settings", Vec3(0)).addComponent<RenderSettings>();
    settings.fog = true;
    settings.fogStartDistance = 20;
    settings.fogEndDistance = 90;
    settings.fogColor = settings.horizonColor;
    sun(Vec3(35, -70, 0));  // low in the east-north-east: lights a box's +X side
    const Camera& cam = camera(Vec3(0, 1.6f, 0), Vec3(8, 0, 0));
    draw(object("Ground", Vec3(0)), ground, Color{0.45f, 0.47f, 0.32f, 1});
    // Turned by 45 degrees, the crate shows the camera two sides at once, its +X and its -Z face,
    // which the test then compares as lit and shaded.
    GameObject& crate = object("Crate", Vec3(0, 0.5f, 4), Vec3(0, 45, 0));
    draw(crate, box, Color{0.72f, 0.52f, 0.30f, 1});
    GameObject& farCrate = object("Far crate", Vec3(-6, 2, 150), Vec3(0, 20, 0), Vec3(4));
    draw(farCrate, box, Color{0.8f, 0.1f, 0.1f, 1});

    const Image image = frame();
    ASSERT_EQ(image.width, kWidth);
    keep("sunlit-box.png");

    // The sky: blue overhead, lighter towards the horizon.
    const Color top = image.at(kWidth / 2, 2);
    EXPECT_GT(top.b, top.r + 0.15f);
    // A far point at eye height marks the horizon. Taking 8 more off the row moves the sample just
    // above it, into the sky.
    const Vec3 horizon = cam.worldToScreenPoint(Vec3(0, 1.6f, 1000));
    const Color low = image.at(kWidth / 2, kHeight - 1 - static_cast<int>(horizon.y) - 8);
    EXPECT_GT(brightness(low), brightness(top));

    // The crate's +X side faces the sun; its -Z side, turned away, is in shade but not black.
    const Vec3 centre = crate.transform().position();
    const Color lit = at(image, cam, centre + crate.transform().right() * 0.5f);
    const Color shaded = at(image, cam, centre - crate.transform().forward() * 0.5f);
    EXPECT_GT(brightness(lit), brightness(shaded) + 0.15f) << "lit " << brightness(lit) << " shaded " << brightness(shaded);
    EXPECT_GT(brightness(shaded), 0.1f);
    EXPECT_GT(lit.r, lit.b) << "the crate keeps its colour";

    // Beyond the fog's end the red crate has dissolved into the fog colour.
    const Color fogged = at(image, cam, farCrate.transform().position() - Vec3(0, 0, 2));
    EXPECT_LT(difference(fogged, settings.fogColor), 3.0f / 255) << fogged.r << " " << fogged.g << " " << fogged.b;
}

TEST_F(GlRenderTest, WeaponCameraDrawsItsLayerOverTheWorldAfterClearingDepth) {
    Camera& main = camera(Vec3(0), Vec3(0));
    main.cullingMask = ~(1 << 8);
    main.clearFlags = CameraClearFlags::SolidColor;
    main.backgroundColor = Color{0, 0, 0, 1};
    Camera& weapon = camera(Vec3(0), Vec3(0), "Weapon Camera");
    weapon.gameObject().setTag("Untagged");
    weapon.depth = 1;
    weapon.fieldOfView = 30;
    weapon.cullingMask = 1 << 8;
    weapon.clearFlags = CameraClearFlags::DepthOnly;

    // There is no light in this scene, so full emission lets the pixels be compared with the plain
    // material colours.
    draw(object("Wall", Vec3(0, 0, 3), Vec3(0), Vec3(20, 20, 1)), box, Color{1, 0, 0, 1}, 1);
    // With a field of view of 30 the weapon camera sees about 1.2 units up and down at the gun's
    // front, so the gun, half a unit each way, leaves the corners to the wall.
    GameObject& gun = object("Gun", Vec3(0, 0, 5));  // behind the wall, yet drawn over it
    gun.setLayer(8);
    draw(gun, box, Color{0, 1, 0, 1}, 1);

    Image image = frame();
    keep("weapon-camera.png");
    EXPECT_LT(difference(image.at(kWidth / 2, kHeight / 2), Color{0, 1, 0, 1}), 1.0f / 255);
    EXPECT_LT(difference(image.at(5, 5), Color{1, 0, 0, 1}), 1.0f / 255) << "the wall fills the rest";

    // The main camera never draws the weapon layer.
    weapon.setEnabled(false);
    image = frame();
    EXPECT_LT(difference(image.at(kWidth / 2, kHeight / 2), Color{1, 0, 0, 1}), 1.0f / 255);

    // A disabled renderer leaves the background.
    weapon.setEnabled(true);
    // The weapon camera still runs but clears depth alone, so the main camera's red stays.
    gun.getComponent<MeshRenderer>()->setEnabled(false);
    image = frame();
    EXPECT_LT(difference(image.at(kWidth / 2, kHeight / 2), Color{1, 0, 0, 1}), 1.0f / 255);
}

TEST_F(GlRenderTest, MirroredAndScaledInstancesShadeLikeTheirOriginals) {
    sun(Vec3(30, -60, 0));
    Camera& cam = camera(Vec3(0, 0, -6), Vec3(0));
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.fieldOfView = 40;
    GameObject& plain = object("plain", Vec3(-1.2f, 0, 0), Vec3(0, 30, 0));
    // A scale of -1 in x reverses the winding of the triangles, which would make culling drop the
    // front faces if it were not allowed for.
    GameObject& mirrored = object("mirrored", Vec3(1.2f, 0, 0), Vec3(0, 30, 0), Vec3(-1, 1, 1));
    for (GameObject* o : {&plain, &mirrored}) draw(*o, box, Color{0.7f, 0.7f, 0.7f, 1});
    const Image image = frame();
    keep("mirrored.png");
    // Same world orientation of the visible front faces: the mirror changes which mesh face is
    // where, not how the surface is lit, and no face may vanish to back-face culling.
    for (Vec3 offset : {Vec3(0, 0, -0.5f), Vec3(0, 0.5f, 0)}) {
        // The 3x3 part drops the translation and leaves a world offset, which fits both boxes as
        // they share the same turn.
        const Vec3 d = glm::mat3(plain.transform().localToWorld()) * offset;
        const Color a = at(image, cam, plain.transform().position() + d);
        const Color b = at(image, cam, mirrored.transform().position() + d);
        EXPECT_LT(difference(a, b), 2.0f / 255) << brightness(a) << " vs " << brightness(b);
        // Keeps two equally dark samples from passing as a match.
        EXPECT_GT(brightness(a), 0.2f);
    }
}

TEST_F(GlRenderTest, ScreenshotsAreWrittenAsPngsOfTheFrame) {
    camera(Vec3(0, 1, -3), Vec3(10, 0, 0));
    sun(Vec3(50, 30, 0));
    draw(object("Ground", Vec3(0)), ground, Color{0.4f, 0.45f, 0.3f, 1});
    draw(object("Crate", Vec3(0, 0.5f, 0)), box, Color{0.2f, 0.3f, 0.9f, 1});
    testing_support::TempDir dir;

    LogCapture log;
    // The request is carried out by the next frame(), which also has to create the missing shots
    // folder.
    renderer->requestScreenshot(dir / "shots/frame.png");
    const Image image = frame();
    ASSERT_TRUE(std::filesystem::exists(dir / "shots/frame.png"));
    EXPECT_TRUE(log.contains("Screenshot saved"));

    int w = 0, h = 0, channels = 0;
    // The last argument asks for 3 bytes a pixel whatever the file holds, which the index below
    // relies on: the centre starts at (180 * 640 + 320) * 3 = 346560.
    unsigned char* png = stbi_load((dir / "shots/frame.png").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth - 1, kHeight - 1}}) {
        const unsigned char* p = png + (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        const Color c = image.at(x, y);
        EXPECT_NEAR(p[0], c.r * 255, 0.5f);
        EXPECT_NEAR(p[1], c.g * 255, 0.5f);
        EXPECT_NEAR(p[2], c.b * 255, 0.5f);
    }
    stbi_image_free(png);

    // A folder that cannot be written is reported, not fatal.
    renderer->requestScreenshot("/proc/no/such/place.png");
    frame();
    EXPECT_TRUE(log.contains("Screenshot not saved"));
}

// A first frame without meshes (the splash) is shown without compiling the lit program; it is
// built before the second frame, and a mesh that appears later is drawn lit like any other.
TEST_F(GlRenderTest, TheLitProgramWaitsForTheFirstMeshOrTheSecondFrame) {
    const auto& backend = dynamic_cast<const render::GlBackend&>(renderer->backend());
    const Camera& cam = camera(Vec3(0, 1.6f, 0), Vec3(8, 0, 0));
    const Image sky = frame();
    EXPECT_FALSE(backend.litProgramBuilt());
    EXPECT_GT(sky.at(kWidth / 2, 2).b, sky.at(kWidth / 2, 2).r) << "the sky is drawn in the first frame";
    frame();
    EXPECT_TRUE(backend.litProgramBuilt());

    sun(Vec3(35, -70, 0));
    GameObject& crate = object("Crate", Vec3(0, 0.5f, 4), Vec3(0, 45, 0));
    draw(crate, box, Color{0.72f, 0.52f, 0.30f, 1});
    const Image image = frame();
    const Color lit = at(image, cam, crate.transform().position() + crate.transform().right() * 0.5f);
    EXPECT_GT(lit.r, lit.b + 0.1f) << "the crate is drawn in its colour";

    // Started with a mesh in view, the first frame builds it at once.
    runtime.services().remove<Renderer>();
    renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer->setSurfaceSize(kWidth, kHeight);
    const Image first = frame();
    EXPECT_TRUE(dynamic_cast<const render::GlBackend&>(renderer->backend()).litProgramBuilt());
    EXPECT_GT(at(first, cam, crate.transform().position() + crate.transform().right() * 0.5f).r, 0.3f);
}
