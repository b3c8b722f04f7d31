/*
 * Runs particle systems without a GPU and checks their simulation: how many live, where they go,
 * how they look over life and what happens when they end. The fixture installs a renderer with a
 * null backend, so the particle renderer still builds its draw list and a test can read what would
 * be drawn. Each system is configured while its object is inactive and starts playing when that is
 * switched on. Time moves only through frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Runtime.h"
#include "platform/fx/ParticleRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A headless renderer with one camera, and particle systems set up before they wake.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The renderer is a reference and has to be bound here; installing it uses the Runtime, which
    // is declared before it and so already built.
    ParticleSystemTest() : renderer(Renderer::install(runtime, std::make_unique<render::NullBackend>())) {
        camera = &runtime.createObject("Main Camera").addComponent<Camera>();
        camera->transform().setPosition(Vec3(0, 0, -10));
    }

    // A burst at time 0 is emitted on activation, so everything that shapes it must be set in the
    // callback. A parent makes the system part of a larger effect.
    ParticleSystem& system(const std::function<void(ParticleSystem&)>& setUp, Transform* parent = nullptr) {
        GameObject& o = runtime.createObject("fx", parent);
        o.setActive(false);
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        setUp(ps);
        o.setActive(true);
        return ps;
    }
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.45 s is 27 frames, and a quotient of 26.9999
        // would otherwise be cut to 26.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) runtime.frame(kStep);
    }
    // What the renderer's particle pass drew for the camera in the last frame.
    const render::ParticleDrawList& drawn() { return runtime.services().get<ParticleRenderer>().drawList(); }

    Runtime runtime;
    Renderer& renderer;
    Camera* camera = nullptr;
};

TEST_F(ParticleSystemTest, BurstsAndRateGiveTheirCountsOverTheSystemsLife) {
    struct Case {
        const char* what;
        std::vector<ParticleBurst> bursts;
        float rate, duration;
        Vec2 lifetime;
        bool looping;
        float at;
        int expected;
    };
    // Counts follow from the settings: 30 a second for 0.5 s gives 15, and after 2 s still only 30
    // because the cycle ended at 1 s. The looping case has bursts at 0, 0.5 and 1 s by the time
    // 1.2 s is reached, so 3 x 4 = 12.
    const Case cases[] = {
        {"a burst at play is there at once", {{0, 20}}, 0, 1, {0.5f, 1}, false, 0, 20},
        {"all alive before the shortest life", {{0, 20}}, 0, 1, {0.5f, 1}, false, 0.45f, 20},
        {"none left after the longest life", {{0, 20}}, 0, 1, {0.5f, 1}, false, 1.05f, 0},
        {"a later burst waits for its time", {{0, 5}, {0.5f, 7}}, 0, 1, {10, 10}, false, 0.4f, 5},
        {"and then joins", {{0, 5}, {0.5f, 7}}, 0, 1, {10, 10}, false, 0.6f, 12},
        {"a rate emits per second while playing", {}, 30, 1, {10, 10}, false, 0.5f, 15},
        {"and stops with the cycle", {}, 30, 1, {10, 10}, false, 2, 30},
        {"a looping cycle bursts again", {{0, 4}}, 0, 0.5f, {10, 10}, true, 1.2f, 12},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = system([&](ParticleSystem& s) {
            s.bursts = c.bursts;
            s.rateOverTime = c.rate;
            s.duration = c.duration;
            s.startLifetime = c.lifetime;
            s.looping = c.looping;
        });
        advance(c.at);
        // One particle of slack, since a rate can land just before or after a frame boundary.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1) << c.what;
        runtime.destroy(ps.gameObject());
        // A frame lets the destruction take effect, so the next case starts without this system.
        runtime.frame(kStep);
    }
}

TEST_F(ParticleSystemTest, APlayedOutBurstEndsAndCanPlayAgain) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.bursts = {{0, 10}};
        s.startLifetime = {0.2f, 0.3f};
    });
    EXPECT_TRUE(ps.isPlaying());
    advance(1.1f);
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    // No frame runs in between: play itself emits the burst at time 0.
    EXPECT_EQ(ps.particleCount(), 10);
    ps.stop();
    EXPECT_TRUE(ps.isAlive()) << "stopping ends emission, the particles finish their lives";
    ps.clear();
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleSystemTest, ThePoolNeverHoldsMoreThanTheMaximum) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.maxParticles = 64;
        s.bursts = {{0, 500}};
        s.rateOverTime = 1000;
        s.looping = true;
        s.startLifetime = {0.3f, 0.3f};
    });
    EXPECT_EQ(ps.particleCount(), 64);
    int most = 0;
    int least = 64;
    // The first 64 share one life of 0.3 s and die together, which is the dip the least value
    // catches. At 1000 a second about 17 are born per frame, so the pool is full again within
    // about four frames.
    for (int i = 0; i < 60; ++i) {
        runtime.frame(kStep);
        most = std::max(most, ps.particleCount());
        least = std::min(least, ps.particleCount());
        EXPECT_LE(static_cast<int>(drawn().instances.size()), 64);
    }
    EXPECT_EQ(most, 64);
    EXPECT_LT(least, 64) << "the first burst died together";
    EXPECT_EQ(ps.particleCount(), 64) << "dead particles free their places for new ones";
    ps.emit(10);
    EXPECT_EQ(ps.particleCount(), 64);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterAndLocalOnesFollowIt) {
    auto make = [&](ParticleSpace space) -> ParticleSystem& {
        return system([space](ParticleSystem& s) {
            s.simulationSpace = space;
            s.bursts = {{0, 1}};
            s.startSpeed = {0, 0};
            s.startLifetime = {5, 5};
        });
    };
    ParticleSystem& world = make(ParticleSpace::World);
    ParticleSystem& local = make(ParticleSpace::Local);
    // A layer of its own lets the culling mask further down drop this system and keep the other.
    local.gameObject().setLayer(3);
    // Both particles are born with their objects at the origin; the moves come after that, so the
    // two spaces can differ.
    runtime.frame(kStep);
    world.transform().setPosition(Vec3(4, 0, 0));
    local.transform().setPosition(Vec3(0, 2, 0));
    local.transform().setEulerAngles(Vec3(0, 90, 0));
    runtime.frame(kStep);

    ASSERT_EQ(drawn().instances.size(), 2u);
    std::vector<Vec3> centres;
    // Keeps the position and drops the fourth component, which is the size.
    for (const auto& i : drawn().instances) centres.emplace_back(i.centerSize);
    auto near = [&](Vec3 p) {
        // Looks for a match anywhere in the list, so the test doesn't depend on which system is
        // drawn first.
        return std::any_of(centres.begin(), centres.end(), [p](Vec3 c) { return glm::distance(c, p) < 1e-4f; });
    };
    EXPECT_TRUE(near(Vec3(0, 0, 0))) << "the world particle stayed where it was born";
    EXPECT_TRUE(near(Vec3(0, 2, 0))) << "the local particle moved with its object";

    camera->cullingMask = ~(1 << 3);
    runtime.frame(kStep);
    EXPECT_EQ(drawn().instances.size(), 1u) << "a camera draws only the layers it sees";
}

TEST_F(ParticleSystemTest, MotionFollowsSpeedGravityAndDrag) {
    struct Case {
        const char* what;
        float speed, gravity, drag;
        Vec3 after1s;
        float tolerance;
    };
    // After 1 s a free fall covers half of 9.81, about 4.9, and half gravity 2.45. With drag 1 the
    // speed decays as e to the -t, so the distance is 3 x (1 - 0.368) = 1.9. The tolerances cover
    // stepping by frames, which shifts the fall by about 4.9 / 60 = 0.08.
    const Case cases[] = {
        {"straight along the forward axis", 3, 0, 0, {0, 0, 3}, 0.01f},
        {"falling under full gravity", 0, 1, 0, {0, -4.9f, 0}, 0.15f},
        {"half gravity", 0, 0.5f, 0, {0, -2.45f, 0}, 0.08f},
        {"drag slows it", 3, 0, 1, {0, 0, 1.9f}, 0.1f},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = system([&](ParticleSystem& s) {
            s.simulationSpace = ParticleSpace::World;
            s.bursts = {{0, 1}};
            s.coneAngle = 0;
            s.startSpeed = {c.speed, c.speed};
            s.gravityModifier = c.gravity;
            s.drag = c.drag;
            s.startLifetime = {5, 5};
        });
        advance(1);
        ASSERT_EQ(ps.particleCount(), 1) << c.what;
        const Vec3 p = ps.particles()[0].position;
        EXPECT_NEAR(glm::distance(p, c.after1s), 0, c.tolerance) << c.what << ": at " << p.x << ", " << p.y << ", " << p.z;
        runtime.destroy(ps.gameObject());
        runtime.frame(kStep);
    }
}

TEST_F(ParticleSystemTest, TheSpreadConeBoundsTheDirections) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.simulationSpace = ParticleSpace::World;
        s.maxParticles = 400;
        s.bursts = {{0, 400}};
        s.coneAngle = 30;
        s.startSpeed = {1, 1};
        s.startLifetime = {5, 5};
    });
    ps.transform().setEulerAngles(Vec3(-90, 0, 0));  // forward turned up
    // The burst at activation flew along the old forward axis. It is cleared and a new one
    // emitted, so that only directions from the turned object are measured.
    ps.clear();
    ps.emit(400);
    float widest = 0;
    // Rounding can push the dot product slightly past 1, where acos has no value, hence the clamp.
    for (const Particle& p : ps.particles())
        widest = std::max(widest, glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(p.velocity), Vec3(0, 1, 0)), -1.0f, 1.0f))));
    EXPECT_LE(widest, 30.01f);
    EXPECT_GT(widest, 25.0f) << "the cone is filled, not only its axis";
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverLife) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.bursts = {{0, 1}};
        s.startLifetime = {1, 1};
        s.startSize = {0.2f, 0.2f};
        s.startColor = {1, 0.5f, 0, 1};
        // The keys have to be put in order before they are read; at half life the alpha is then
        // midway between 1 and 0.
        s.colorOverLifetime = {{1, Color{1, 1, 1, 0}}, {0, Color{1, 1, 1, 1}}};  // out of order in the data
        s.sizeOverLifetime = {{0, 1}, {1, 3}};
    });
    advance(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(ps.colorOf(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps.colorOf(p).g, 0.5f, 0.001f);
    // The curve gives 2 halfway between 1 and 3, and it multiplies the start size: 0.2 x 2 = 0.4.
    // The colour works the same way, the start green of 0.5 times 1.
    EXPECT_NEAR(ps.sizeOf(p), 0.4f, 0.01f);
    EXPECT_NEAR(drawn().instances[0].centerSize.w, 0.4f, 0.01f);
}

TEST_F(ParticleSystemTest, ADestroyingEffectGoesOnceEverySystemInItIsDone) {
    ParticleSystem& root = system([](ParticleSystem& s) {
        s.bursts = {{0, 3}};
        s.startLifetime = {0.2f, 0.2f};
        s.stopAction = ParticleStopAction::Destroy;
    });
    system([](ParticleSystem& s) {
        s.bursts = {{0, 3}};
        s.startLifetime = {1, 1};
    }, &root.transform());
    // The Ref turns false when the object is destroyed, so it can be asked afterwards; the plain
    // reference to the root must not be used by then.
    Ref<GameObject> effect(&root.gameObject());
    // 0.6 s is past the root's lives of 0.2 s but within the child's 1 s; 1.2 s is past both.
    advance(0.6f);
    EXPECT_TRUE(effect) << "the child's particles still live";
    advance(0.6f);
    EXPECT_FALSE(effect);
}

TEST_F(ParticleSystemTest, ADisablingEffectHidesItselfAndPlaysAgainWhenShown) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.bursts = {{0, 6}};
        s.startLifetime = {0.2f, 0.2f};
        s.stopAction = ParticleStopAction::Disable;
    });
    advance(1.1f);
    EXPECT_FALSE(ps.gameObject().activeSelf());
    ps.gameObject().setActive(true);
    EXPECT_EQ(ps.particleCount(), 6) << "showing it again plays it from the start";
}

TEST_F(ParticleSystemTest, EmissionOffStillEmitsOnRequest) {
    ParticleSystem& ps = system([](ParticleSystem& s) {
        s.emissionEnabled = false;
        s.bursts = {{0, 9}};
        s.rateOverTime = 100;
    });
    // With emission on, this would give the burst of 9 and about 30 from the rate.
    advance(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.emit(1);
    EXPECT_EQ(ps.particleCount(), 1);
}

}  // namespace
