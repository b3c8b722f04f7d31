/*
 * Prices 5,000 live particles on a hidden GL window: once as simulation, draw-list building and
 * upload alone, once as whole rendered frames. Both benchmarks open the GL context first and stop
 * with an error when there is none, then fill a runtime with a renderer, a camera and 25 emitters.
 * The first also times an empty frame in a separate runtime, which is gone before its own is
 * built, and divides its cost by that. The context holder is declared before anything that uses
 * GL, so it is destroyed last.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/fx/ParticleRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlParticlePass.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kStep = 1.0f / 60;
constexpr int kSystems = 25;
constexpr int kPerSystem = 200;  // 5,000 live particles

// Owns SDL, the window and the context for one benchmark. A failed step leaves the later pointers
// null, so the constructor never throws and callers must ask ok() before any GL call or finish().
// Copying is barred because two owners would delete the same context.
class OffscreenGl {
public:
    OffscreenGl() {
        // The 1 overwrites any driver set in the environment, and it has to come before SDL_Init,
        // which picks the driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // These attributes apply to windows and contexts created afterwards, so they must be set
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    ~OffscreenGl() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Waits until GL has carried out the queued commands, then presents. Without the wait a timed
    // loop could measure only how fast commands are queued.
    void finish() {
        glFinish();
        SDL_GL_SwapWindow(window_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

Camera& addCamera(Runtime& runtime) {
    GameObject& o = runtime.createObject("Main Camera");
    o.transform().setPosition(Vec3(0, 2, -8));
    return o.addComponent<Camera>();
}

// 25 looping emitters of 200 particles each, spread over a field, with every per-particle
// feature on: colour and size keys, gravity, drag, spin, world and local space.
std::vector<ParticleSystem*> addEmitters(Runtime& runtime) {
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i) {
        GameObject& o = runtime.createObject("fx");
        // Kept inactive until every field below is set, so the system first becomes active with
        // its final settings.
        o.setActive(false);
        // A grid five wide with 2 units between emitters: i = 7 gives x = 2 * 2 - 4 = 0 and z = 1
        // * 2 = 2.
        o.transform().setPosition(Vec3(static_cast<float>(i % 5) * 2 - 4, 1, static_cast<float>(i / 5) * 2));
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.looping = true;
        ps.maxParticles = kPerSystem;
        ps.bursts = {{0, kPerSystem}};
        ps.rateOverTime = 400;
        // At 1/60 s a step, 50 to 60 s is 3,000 to 3,600 steps. In a longer run the rate of 400 a
        // second, about 6.7 a step, makes up for particles that die.
        ps.startLifetime = {50, 60};  // all stay alive: the count is steady
        ps.startSpeed = {0.5f, 1.5f};
        ps.angularVelocity = {-90, 90};
        ps.coneAngle = 180;
        ps.colorOverLifetime = {{0, Color{1, 1, 1, 1}}, {0.5f, Color{1, 0.6f, 0.3f, 0.7f}}, {1, Color{1, 1, 1, 0}}};
        ps.sizeOverLifetime = {{0, 1}, {1, 3}};
        ps.gravityModifier = -0.01f;
        ps.drag = 0.2f;
        ps.stretch = i % 4 == 0 ? 0.02f : 0;
        ps.simulationSpace = i % 2 ? ParticleSpace::World : ParticleSpace::Local;
        // The divisors 3 and 2 give all four pairs of shape and blend within six emitters: 0 is
        // Soft additive, 1 Smoke alpha, 2 Smoke additive, 3 Soft alpha. Alpha always goes with
        // world space, as both follow odd i.
        ps.material = {i % 3 ? ParticleShape::Smoke : ParticleShape::Soft, i % 2 ? ParticleBlend::Alpha : ParticleBlend::Additive};
        o.setActive(true);
        systems.push_back(&ps);
    }
    return systems;
}

// Milliseconds of an empty GL frame (a camera, a sky, nothing in it), measured now.
double emptyFrameMs(OffscreenGl& gl) {
    Runtime runtime;
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer.setSurfaceSize(kWidth, kHeight);
    addCamera(runtime);
    // Twenty untimed frames first, so one-off costs of the first frames stay out of the mean of
    // the 200 that follow.
    for (int i = 0; i < 20; ++i) {
        runtime.frame(kStep);
        gl.finish();
    }
    constexpr int frames = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        runtime.frame(kStep);
        gl.finish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    runtime.services().remove<Renderer>();
    return ms;
}

// The particles' own cost per frame: moving 5,000 particles, building the camera's draw list and
// uploading it to the GPU (waited for), against an empty frame measured in the same run.
void BM_Particles5000UpdateAndUpload(benchmark::State& state) {
    Log::setConsole(false);
    OffscreenGl gl;
    if (!gl.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Runs before this benchmark's own runtime exists, so the particles cannot weigh on the
    // yardstick.
    const double empty = emptyFrameMs(gl);
    Runtime runtime;
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer.setSurfaceSize(kWidth, kHeight);
    Camera& camera = addCamera(runtime);
    std::vector<ParticleSystem*> systems = addEmitters(runtime);
    // One full frame starts the emitters, so the loop begins with particles already there.
    runtime.frame(kStep);
    ParticleRenderer& particles = runtime.services().get<ParticleRenderer>();
    render::GlParticlePass pass;
    render::ViewSetup view;
    // Filled once: nothing moves the camera inside the loop, so the same view serves each
    // iteration.
    view.camera = &camera;
    view.view = camera.viewMatrix();
    view.position = camera.transform().position();
    render::ParticleDrawList list;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Calls the three stages directly instead of runtime.frame(), which leaves scene updates
        // and drawing out of the figure. glFinish makes the upload's GPU side part of it.
        for (ParticleSystem* ps : systems) ps->simulate(kStep);
        particles.build(view, list);
        pass.upload(list);
        glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    // Both counts describe the list left by the last iteration.
    state.counters["particles"] = static_cast<double>(list.instances.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["ms"] = ms;
    state.counters["emptyFrameMs"] = empty;
    // For example, 1.5 ms of particle work against an empty frame of 0.5 ms reports 3.
    state.counters["ratioToEmptyFrame"] = ms / empty;
    // Removed by hand while the context still exists, the particle renderer before the renderer.
    runtime.services().remove<ParticleRenderer>();
    runtime.services().remove<Renderer>();
}
// Real time, because waiting in glFinish for work done elsewhere would not show in this thread's
// CPU time.
BENCHMARK(BM_Particles5000UpdateAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole frame with the 5,000 particles drawn (software rasteriser here, so the fill of
// the overlapping quads dominates).
void BM_Particles5000FrameGl(benchmark::State& state) {
    Log::setConsole(false);
    OffscreenGl gl;
    if (!gl.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Runtime runtime;
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer.setSurfaceSize(kWidth, kHeight);
    addCamera(runtime);
    addEmitters(runtime);
    for (auto _ : state) {
        runtime.frame(kStep);
        gl.finish();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    runtime.services().remove<ParticleRenderer>();
    runtime.services().remove<Renderer>();
}
BENCHMARK(BM_Particles5000FrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
