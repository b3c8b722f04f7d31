// Navigation on the shipped gameplay scene: the mesh build when the scene loads, and one
// path query with its corners.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/scene_io/SceneIo.h"

namespace {

struct ShippedScene {
    ShippedScene() {
        engine::Log::setEnabled(false);
        if (!engine::installScenes(runtime, STEADY_DATA)) throw std::runtime_error("no scenes in " STEADY_DATA);
        if (!runtime.scenes().loadSceneNow("Gameplay")) throw std::runtime_error("the gameplay scene did not load");
        surface = runtime.findObjectOfType<engine::NavMeshSurface>();
        if (!surface) throw std::runtime_error("no navigation surface in the gameplay scene");
    }
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    engine::NavMeshSurface* surface = nullptr;
};

// Gathering the static colliders and building the mesh, as the scene's load does.
void BM_NavMeshBuildShippedMap(benchmark::State& state) {
    ShippedScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.surface->build());
    state.counters["polygons"] = engine::NavMesh::of(scene.runtime).lastBuild().polygons;
}
BENCHMARK(BM_NavMeshBuildShippedMap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From the firing line to behind the back wall, around the courtyard's side wall.
void BM_PathQueryShippedMap(benchmark::State& state) {
    ShippedScene scene;
    engine::NavMesh& mesh = engine::NavMesh::of(scene.runtime);
    std::vector<engine::Vec3> corners;
    corners.reserve(64);
    engine::NavPathStatus status = engine::NavPathStatus::Invalid;
    for (auto _ : state) benchmark::DoNotOptimize(status = mesh.findPath({0, 0, 0}, {0, 0, 21}, corners));
    if (status != engine::NavPathStatus::Complete) state.SkipWithError("no complete path around the courtyard");
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathQueryShippedMap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
