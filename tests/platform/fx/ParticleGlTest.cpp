/*
 * Draws particles with a real GL context and judges the result from captured pixels, draw counts
 * and allocation counts. The fixture sets up an offscreen context, a Runtime and a Renderer; a
 * test adds a camera and systems, runs frames, and samples the picture where a world point lands
 * on screen. Brightness is compared with another spot or another moment, not with fixed colours.
 * The last test goes without the fixture and feeds the particle pass directly on an ES context.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/fx/ParticleRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlParticlePass.h"
#include "platform/render/Light.h"
#include "platform/render/MeshAssets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "platform/render/GlTestContext.h"
#include "platform/scene_io/SceneIo.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kStep = 1.0f / 60.0f;

// The weights add up to 1, so white gives 1, black 0, and the thresholds below read as shares of
// full white.
float brightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A real GL renderer in an offscreen window with a camera at (0, 1, -5) looking along +Z.
class ParticleGlTest : public ::testing::Test {
protected:
    // The context has to be good before the backend is installed, since everything after it draws
    // through GL.
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
        renderer->setSurfaceSize(kWidth, kHeight);
    }

    Camera& camera(Color background) {
        GameObject& o = runtime.createObject("Main Camera");
        o.transform().setPosition(Vec3(0, 1, -5));
        Camera& c = o.addComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = background;
        return c;
    }
    // Gives one motionless particle, 0.8 in size, that lives 10 s, so a test knows where to
    // sample. The setup callback can change any of it because the object stays inactive until the
    // end; the burst at time 0 then plays with the final values.
    ParticleSystem& system(Vec3 position, ParticleMaterial material, const std::function<void(ParticleSystem&)>& setUp = {}) {
        GameObject& o = runtime.createObject("fx");
        o.setActive(false);
        o.transform().setPosition(position);
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.material = material;
        ps.bursts = {{0, 1}};
        ps.startSpeed = {0, 0};
        ps.startSize = {0.8f, 0.8f};
        ps.startLifetime = {10, 10};
        ps.startColor = {1, 1, 1, 1};
        if (setUp) setUp(ps);
        o.setActive(true);
        return ps;
    }
    // The capture comes before the swap, while the frame just drawn is still in the back buffer.
    Image frame() {
        runtime.frame(kStep);
        Image image;
        EXPECT_TRUE(renderer->capture(image));
        gl.swap();
        return image;
    }
    static Color at(const Image& image, const Camera& cam, Vec3 world) {
        const Vec3 s = cam.worldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows count down from the top: at a height
        // of 360, screen y 0 is row 359.
        return image.at(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }
    // The largest change of any channel between two pictures within `radius` pixels of a point.
    static float changeNear(const Image& a, const Image& b, const Camera& cam, Vec3 world, int radius) {
        const Vec3 s = cam.worldToScreenPoint(world);
        const int cx = static_cast<int>(s.x);
        const int cy = a.height - 1 - static_cast<int>(s.y);
        float most = 0;
        // The square is cut off at the picture's edges. Both pictures must have the same size, as
        // the limits come from the first one.
        for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, a.height - 1); ++y)
            for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, a.width - 1); ++x) {
                const Color p = a.at(x, y);
                const Color q = b.at(x, y);
                most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        return most;
    }
    // Writes pictures only when the environment variable names a directory; a normal run leaves no
    // files.
    void keep(const char* name) {
        if (const char* dir = std::getenv("STEADY_TEST_SCREENSHOTS")) {
            std::string error;
            EXPECT_TRUE(renderer->saveScreenshot(std::filesystem::path(dir) / name, error)) << error;
        }
    }

    // Members are destroyed in reverse order, so the context, declared first, outlives the Runtime
    // and the GL objects its services hold.
    render_test::GlTestContext gl{kWidth, kHeight};
    Runtime runtime;
    Renderer* renderer = nullptr;
};

constexpr ParticleMaterial kGlow{ParticleShape::Soft, ParticleBlend::Additive};
constexpr ParticleMaterial kSmoke{ParticleShape::Smoke, ParticleBlend::Alpha};
constexpr ParticleMaterial kSpark{ParticleShape::Spark, ParticleBlend::Additive};

TEST_F(ParticleGlTest, EveryMaterialIsOneDrawWhateverTheNumberOfSystems) {
    Camera& cam = camera(Color{0.2f, 0.2f, 0.25f, 1});
    GameObject& wall = runtime.createObject("wall");
    wall.transform().setPosition(Vec3(0, 1, 3));
    wall.transform().setLocalScale(Vec3(20, 6, 0.2f));
    MeshRenderer& mesh = wall.addComponent<MeshRenderer>();
    mesh.mesh = std::make_shared<const Mesh>(shapes::box());
    mesh.materials = {Material{Color{0.2f, 0.2f, 0.25f, 1}, 1}};
    // This frame has the wall but no particles, so its draw count is the base that the particle
    // draws are added to.
    frame();
    const int meshDraws = renderer->stats().drawCalls;

    for (float x : {-3.0f, -1.5f, 0.0f}) system(Vec3(x, 1.8f, 0), kGlow);
    for (float x : {1.5f, 3.0f}) system(Vec3(x, 1.8f, 0), kSmoke, [](ParticleSystem& s) { s.startColor = {0, 0, 0, 1}; });
    // Thirty sparks in all directions, nearly at rest: one draw has to hold many instances of one
    // system as well as several systems.
    system(Vec3(0, 0.2f, 0), kSpark, [](ParticleSystem& s) {
        s.maxParticles = 30;
        s.bursts = {{0, 30}};
        s.startSpeed = {0.01f, 0.01f};
        s.coneAngle = 180;
        s.stretch = 20;
        s.startSize = {0.05f, 0.05f};
    });
    system(Vec3(-1.5f, 1.8f, 5), kGlow);  // behind the wall
    const Image image = frame();
    keep("particles-materials.png");

    // Seven systems share three materials, so the particles cost three draws more than the wall
    // alone.
    EXPECT_EQ(renderer->stats().drawCalls, meshDraws + 3);
    const auto& list = runtime.services().get<ParticleRenderer>().drawList();
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].material, kSmoke) << "see-through particles before the additive ones";
    EXPECT_EQ(list.batches[0].instanceCount, 2u);
    // Two smoke puffs, four glows and thirty sparks. The glow behind the wall is among the four:
    // it is submitted like the others and hidden only when drawn.
    EXPECT_EQ(list.instances.size(), 2u + 4u + 30u);

    // A size of 0.8 reaches 0.4 from the centre, so the glows at -3 and -1.5 end at -2.6 and -1.9,
    // and -2.25 between them shows bare wall.
    const float background = brightness(at(image, cam, Vec3(-2.25f, 1.8f, 0)));
    EXPECT_GT(brightness(at(image, cam, Vec3(-1.5f, 1.8f, 0))), background + 0.5f) << "a glow adds light at its centre";
    // 2.19 is 0.39 above the centre, just inside the rim at 0.4.
    EXPECT_LT(brightness(at(image, cam, Vec3(-1.5f, 2.19f, 0))), brightness(at(image, cam, Vec3(-1.5f, 1.8f, 0))) - 0.4f)
        << "and fades softly to its rim";
    EXPECT_LT(brightness(at(image, cam, Vec3(1.5f, 1.8f, 0))), background - 0.05f) << "black smoke darkens";
    // Both points lie behind the wall, one on the hidden glow and one 0.8 below it, so equal
    // brightness means nothing shows through. The line of sight to the glow crosses z = 0 at x =
    // -0.75, clear of the glows in front, which end at -1.1 and start at -0.4.
    EXPECT_NEAR(brightness(at(image, cam, Vec3(-1.5f, 1.8f, 5))), brightness(at(image, cam, Vec3(-1.5f, 1.0f, 5))), 0.02f)
        << "a particle behind the wall is hidden by it";
}

TEST_F(ParticleGlTest, SteadyFramesWithLiveParticlesAllocateNothing) {
    camera(Color{0, 0, 0, 1});
    for (int i = 0; i < 6; ++i)
        system(Vec3(static_cast<float>(i) - 3, 1, 2), i % 2 ? kGlow : kSmoke, [i](ParticleSystem& s) {
            s.looping = true;
            s.maxParticles = 200;
            // At 150 a second and lives averaging 0.75 s each system holds about 112 particles,
            // under its limit of 200. Six of them make about 675, which is why more than 500 are
            // expected at the end.
            s.rateOverTime = 150;
            s.startLifetime = {0.5f, 1};
            s.startSpeed = {1, 2};
            s.simulationSpace = i % 3 ? ParticleSpace::World : ParticleSpace::Local;
            s.colorOverLifetime = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}};
            s.sizeOverLifetime = {{0, 1}, {1, 2}};
        });
    // 90 frames are 1.5 s, longer than the longest life of 1 s, so births and deaths balance
    // before counting starts.
    for (int i = 0; i < 90; ++i) frame();  // the pools fill and the buffers grow to fit
    allocation_test::allocations = 0;
    allocation_test::counting = true;
    for (int i = 0; i < 30; ++i) {
        // Steps the Runtime directly: the fixture's frame also captures a picture, and that work
        // is not what is being counted.
        runtime.frame(kStep);
        gl.swap();
    }
    // Counting stops before the checks, so that nothing they allocate is included.
    allocation_test::counting = false;
    EXPECT_EQ(allocation_test::allocations, 0);
    EXPECT_GT(runtime.services().get<ParticleRenderer>().drawList().instances.size(), 500u);
}

// The effects scene at the moments a player sees: each effect changes the picture where it
// plays, and the one-shot ones are gone again a few seconds later.
TEST_F(ParticleGlTest, TheEffectsSceneShowsEveryEffectAndCleansUp) {
    // The fixture's renderer is taken out and a new one installed after the mesh assets and
    // prefabs. The pointer has to be set again, because the old renderer is gone.
    runtime.services().remove<Renderer>();
    installMeshAssets(runtime, testing_support::dataDir());
    installPrefabs(runtime, testing_support::dataDir());
    renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer->setSurfaceSize(kWidth, kHeight);
    // Capturing starts before the load, so errors logged while the scene is read are counted.
    LogCapture log;
    ASSERT_TRUE(loadSceneFile(runtime, testing_support::dataDir() / "scenes/FxTest.json"));
    ASSERT_EQ(log.errorCount(), 0);
    const Camera& cam = *runtime.find("Main Camera")->getComponent<Camera>();

    // Positions are read before any frame runs, because the one-shot objects no longer exist when
    // the last picture is sampled. A missing object fails the check but lets the test go on from
    // the origin.
    auto place = [&](const char* name) {
        const GameObject* o = runtime.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().position() : Vec3(0);
    };
    const Vec3 muzzle = place("Muzzle Flash");
    const Vec3 explosion = place("Explosion");
    const Vec3 fire = place("Barrel Fire") + Vec3(0, 0.15f, 0);
    struct Spot {
        const char* effect;
        Vec3 at;
    };
    const Spot spots[] = {{"Impact Sparks", place("Impact Sparks")}, {"Dust Puff", place("Dust Puff")},
                          {"Wood Splinters", place("Wood Splinters")}, {"Glass Shards", place("Glass Shards")},
                          {"Lamp Sparks", place("Lamp Sparks")}};

    // Three moments: the first frame for the muzzle flash, the tenth (about 0.17 s in) for the
    // bursts, and one 4 s later as the picture without them.
    const Image start = frame();
    keep("fx-scene-0.png");
    for (int i = 0; i < 8; ++i) frame();
    const Image burst = frame();
    keep("fx-scene-1.png");
    for (int i = 0; i < 60 * 4; ++i) runtime.frame(kStep);
    const Image after = frame();
    keep("fx-scene-2.png");

    EXPECT_GT(brightness(at(start, cam, muzzle)), brightness(at(after, cam, muzzle)) + 0.3f) << "the muzzle flashes";
    EXPECT_GT(brightness(at(burst, cam, explosion)), brightness(at(after, cam, explosion)) + 0.3f) << "the explosion glows";
    // Shards and sparks fly apart, so a square of 18 pixels each way (360 / 20) is searched
    // instead of the one pixel at the centre.
    for (const Spot& spot : spots)
        EXPECT_GT(changeNear(burst, after, cam, spot.at, kHeight / 20), 0.2f) << spot.effect << " shows";
    const Color flame = at(after, cam, fire);
    EXPECT_GT(flame.r, flame.b + 0.25f) << "the barrel keeps burning";
    for (const char* oneShot : {"Impact Sparks", "Dust Puff", "Wood Splinters", "Glass Shards", "Explosion"})
        EXPECT_EQ(runtime.find(oneShot), nullptr) << oneShot << " removes itself when done";
    EXPECT_NE(runtime.find("Barrel Fire"), nullptr);
    // Taken out while the renderer and the context are still there, ahead of the fixture's own
    // teardown.
    runtime.services().remove<ParticleRenderer>();
}

// Desktop GL takes shaders a phone's GL ES 3.0 would refuse: the particle pass compiles and
// draws every shape on an ES context too.
TEST(ParticleGlEs, TheParticleShadersWorkOnGlEs3) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The profile and version below are read when the window and context are created, so they are
    // set after video starts and before either exists.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    render_test::keepGraphicsDriverLoaded();
    // If the driver gave a desktop context after all, the rest would prove nothing about ES.
    EXPECT_FALSE(epoxy_is_desktop_gl());
    {
        // The inner block ends the pass before the context is deleted, as its GL objects can be
        // released only while the context is current.
        render::GlParticlePass pass;
        render::ParticleDrawList list;
        list.instances.resize(5);
        // Shape n draws instance n alone. Even shapes blend by alpha and odd ones add, so the one
        // draw call goes through both blend modes.
        for (int shape = 0; shape < 5; ++shape)
            list.batches.push_back({ParticleMaterial{static_cast<ParticleShape>(shape), shape % 2 ? ParticleBlend::Additive : ParticleBlend::Alpha},
                                    static_cast<std::uint32_t>(shape), 1});
        render::ViewSetup view;
        view.viewport = {0, 0, 64, 64};
        pass.draw(view, list);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
