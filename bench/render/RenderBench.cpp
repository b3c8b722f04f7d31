#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kProps = 2000;

// 2,000 props of the game's mesh kinds on a field in front of a main and a weapon camera.
void buildField(Runtime& runtime) {
    MeshLibrary library(STEADY_BENCH_DATA);
    std::string error;
    const char* kinds[] = {"meshes/crate", "meshes/barrel", "meshes/bottle", "meshes/tree", "meshes/lamp", "box", "sphere", "capsule"};
    std::vector<AssetRef<Mesh>> meshes;
    for (const char* k : kinds) meshes.push_back(library.load(k, error));

    RenderSettings& settings = runtime.createObject("settings").addComponent<RenderSettings>();
    settings.fog = true;
    runtime.createObject("sun").addComponent<Light>().transform().setEulerAngles(Vec3(35, -50, 0));
    GameObject& cam = runtime.createObject("Main Camera");
    cam.transform().setPosition(Vec3(0, 2, -5));
    cam.transform().setEulerAngles(Vec3(8, 0, 0));
    cam.addComponent<Camera>().cullingMask = ~(1 << 8);
    Camera& weapon = runtime.createObject("Weapon Camera", &cam.transform()).addComponent<Camera>();
    weapon.depth = 1;
    weapon.cullingMask = 1 << 8;
    weapon.clearFlags = CameraClearFlags::DepthOnly;
    GameObject& rifle = runtime.createObject("rifle", &weapon.transform());
    rifle.setLayer(8);
    rifle.transform().setLocalPosition(Vec3(0.2f, -0.2f, 0.7f));
    rifle.addComponent<MeshRenderer>().mesh = library.load("meshes/rifle", error);

    GameObject& ground = runtime.createObject("ground");
    ground.transform().setLocalScale(Vec3(30, 1, 30));
    ground.addComponent<MeshRenderer>().mesh = library.load("plane", error);
    for (int i = 0; i < kProps; ++i) {
        GameObject& o = runtime.createObject("prop");
        o.transform().setPosition(Vec3(static_cast<float>(i % 50) * 1.6f - 40, 0, static_cast<float>(i / 50) * 2.5f));
        o.transform().setEulerAngles(Vec3(0, static_cast<float>(i * 37 % 360), 0));
        o.addComponent<MeshRenderer>().mesh = meshes[static_cast<size_t>(i) % meshes.size()];
    }
}

void report(benchmark::State& state, const Renderer& renderer) {
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

// Scene walk, culling, sorting and batching alone (what a headless run pays).
void BM_RenderNull2000Props(benchmark::State& state) {
    Log::setConsole(false);
    Runtime runtime;
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::NullBackend>());
    renderer.setSurfaceSize(kWidth, kHeight);
    buildField(runtime);
    for (auto _ : state) runtime.frame(1.0f / 60);
    report(state, renderer);
}
BENCHMARK(BM_RenderNull2000Props)->Unit(benchmark::kMillisecond);

// The same through OpenGL (software rasteriser without a GPU), finished with glFinish each frame.
void BM_RenderGl2000Props(benchmark::State& state) {
    Log::setConsole(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no GL context");
    } else {
        {
            Runtime runtime;
            Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
            renderer.setSurfaceSize(kWidth, kHeight);
            buildField(runtime);
            for (auto _ : state) {
                runtime.frame(1.0f / 60);
                glFinish();
                SDL_GL_SwapWindow(window);
            }
            report(state, renderer);
            runtime.services().remove<Renderer>();
        }
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_RenderGl2000Props)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
