/*
 * Times whole frames of one fixed scene of 2,000 props in three setups: a null backend, OpenGL,
 * and OpenGL with a widget canvas on top. Every benchmark installs a Renderer on a fresh Runtime,
 * calls buildField, and only then enters the timed loop around runtime.frame, so scene building is
 * not measured. The GL variants create their context before the Runtime, because locals are
 * destroyed in reverse order and the context has to outlive whatever draws with it. Counters are
 * read from the renderer once, after the loop.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlUiOverlay.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/FontLibrary.h"

using namespace engine;

namespace {

// Used for both the hidden window and the renderer's surface, so the two sizes agree.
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
    // The two cameras split the scene by layer bit: this one draws every layer except 8, the
    // weapon camera only 8. The rifle is thus drawn once, and by the weapon camera.
    cam.addComponent<Camera>().cullingMask = ~(1 << 8);
    Camera& weapon = runtime.createObject("Weapon Camera", &cam.transform()).addComponent<Camera>();
    weapon.depth = 1;
    weapon.cullingMask = 1 << 8;
    // Clearing depth but not colour keeps the picture of the field and stops its depth values from
    // hiding the rifle.
    weapon.clearFlags = CameraClearFlags::DepthOnly;
    GameObject& rifle = runtime.createObject("rifle", &weapon.transform());
    // Must match the 1 << 8 in both culling masks.
    rifle.setLayer(8);
    rifle.transform().setLocalPosition(Vec3(0.2f, -0.2f, 0.7f));
    rifle.addComponent<MeshRenderer>().mesh = library.load("meshes/rifle", error);

    GameObject& ground = runtime.createObject("ground");
    ground.transform().setLocalScale(Vec3(30, 1, 30));
    ground.addComponent<MeshRenderer>().mesh = library.load("plane", error);
    for (int i = 0; i < kProps; ++i) {
        GameObject& o = runtime.createObject("prop");
        // A grid of 50 columns 1.6 apart and 40 rows 2.5 apart, x from -40 to 38.4 and z from 0 to
        // 97.5. Prop 123 is column 23, row 2, so it stands at x = -3.2, z = 5.
        o.transform().setPosition(Vec3(static_cast<float>(i % 50) * 1.6f - 40, 0, static_cast<float>(i / 50) * 2.5f));
        // A varied but repeatable yaw, so runs stay comparable: prop 10 gets 370 % 360 = 10
        // degrees.
        o.transform().setEulerAngles(Vec3(0, static_cast<float>(i * 37 % 360), 0));
        // Cycles through the 8 kinds, 250 props of each. Neighbours in creation order never share
        // a kind, so batches do not come ready-made from the scene order.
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

// A hidden window with a GL 3.3 core context from SDL's offscreen driver (software GL here).
class OffscreenGl {
public:
    OffscreenGl() {
        // Has to be set before SDL_Init, which picks the video driver. The last argument replaces
        // a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    // Also runs after a failed constructor step, hence the null checks. The context goes before
    // the window it was made for.
    ~OffscreenGl() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Waits for the picture, as a swap would, so the frame's whole cost is counted.
    void finish() {
        glFinish();
        SDL_GL_SwapWindow(window_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// The same through OpenGL (software rasteriser without a GPU), finished with glFinish each frame.
void BM_RenderGl2000Props(benchmark::State& state) {
    Log::setConsole(false);
    OffscreenGl gl;
    if (!gl.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Runtime runtime;
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer.setSurfaceSize(kWidth, kHeight);
    buildField(runtime);
    for (auto _ : state) {
        runtime.frame(1.0f / 60);
        gl.finish();
    }
    report(state, renderer);
    // Drops the renderer while the context is still alive, ahead of the runtime's own teardown.
    runtime.services().remove<Renderer>();
}
// Wall-clock time, because a software rasteriser may work on other threads, whose CPU time the
// default measurement of the main thread would miss.
BENCHMARK(BM_RenderGl2000Props)->Unit(benchmark::kMillisecond)->UseRealTime();

// The field under a full HUD: every widget kind of the gallery's canvas (texts, sprites, fills,
// buttons, slider, toggles, joystick, drag area, a faded group) drawn over the 3D view.
void BM_RenderGl2000PropsAndHud(benchmark::State& state) {
    Log::setConsole(false);
    OffscreenGl gl;
    std::string error;
    auto fonts = ui::FontLibrary::load(ui::FontLibrary::systemFolder(), error);
    if (!gl.ok() || !fonts) {
        // A missing context is reported ahead of a font failure; the font error is used only when
        // the context is fine.
        state.SkipWithError(gl.ok() ? error.c_str() : "no GL context");
        return;
    }
    Runtime runtime;
    installPrefabs(runtime, STEADY_BENCH_DATA);
    ui::FontLibrary::install(runtime, std::move(*fonts));
    if (!loadSceneFile(runtime, std::filesystem::path(STEADY_BENCH_DATA) / "scenes/WidgetGallery.json")) {
        state.SkipWithError("the widget gallery does not load");
        return;
    }
    // Only the gallery's canvas: the field brings its own world and cameras.
    for (GameObject* root : runtime.scenes().activeScene().rootObjects())
        if (root->name() != "Gallery Canvas") root->setActive(false);
    Renderer& renderer = Renderer::install(runtime, std::make_unique<render::GlBackend>());
    renderer.setSurfaceSize(kWidth, kHeight);
    // Runs after the loop that deactivates roots, so the field's own objects are not switched off
    // by it.
    buildField(runtime);
    render::GlUiOverlay* hud = render::GlUiOverlay::install(runtime);
    for (auto _ : state) {
        runtime.frame(1.0f / 60);
        gl.finish();
    }
    report(state, renderer);
    if (hud) {
        state.counters["uiDrawCalls"] = hud->gl().drawCalls();
        // The draw list is indexed triangles, three indices each.
        state.counters["uiTriangles"] = static_cast<double>(hud->drawList().indices().size() / 3);
    }
    // Services are removed in the reverse of the order they were installed, the overlay before the
    // renderer.
    runtime.services().remove<render::GlUiOverlay>();
    runtime.services().remove<Renderer>();
}
BENCHMARK(BM_RenderGl2000PropsAndHud)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
