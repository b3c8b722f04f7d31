// Navigation on the shipped gameplay scene: the mesh build when the scene loads, one path
// query with its corners, and the crowd walking a wave of 50 and of 200 soldiers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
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

// A wave of `soldiers` agents walking between random points of the open ground around the
// courtyard: one crowd step of a 60 Hz frame, with its p50 and p99 over the run, and per soldier.
void BM_CrowdStepShippedMap(benchmark::State& state) {
    ShippedScene scene;
    engine::NavMesh& mesh = engine::NavMesh::of(scene.runtime);
    const int soldiers = static_cast<int>(state.range(0));
    std::vector<engine::NavMeshAgent*> agents;
    engine::Random& random = scene.runtime.random();
    auto somewhere = [&] {
        for (;;) {
            const engine::Vec3 p(random.range(-28.0f, 28.0f), 0, random.range(-15.0f, 39.0f));
            if (auto on = mesh.nearestPoint(p, {0.5f, 1, 0.5f})) return *on;
        }
    };
    for (int i = 0; i < soldiers; ++i) {
        engine::GameObject& o = scene.runtime.createObject("Soldier " + std::to_string(i));
        o.transform().setPosition(somewhere());
        agents.push_back(&o.addComponent<engine::NavMeshAgent>());
        agents.back()->speed = 3;
        agents.back()->radius = 0.4f;
    }
    mesh.step(0);
    for (engine::NavMeshAgent* a : agents) a->setDestination(somewhere());
    std::vector<double> samples;
    samples.reserve(1 << 16);
    int frame = 0;
    for (auto _ : state) {
        // A decision cycle of 0.3 s, staggered: a few soldiers pick a new point each frame.
        for (int i = frame % 18; i < soldiers; i += 18)
            if (agents[static_cast<size_t>(i)]->remainingDistance() < 1) agents[static_cast<size_t>(i)]->setDestination(somewhere());
        const auto t0 = std::chrono::steady_clock::now();
        mesh.step(1.0f / 60);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frame;
    }
    std::sort(samples.begin(), samples.end());
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100];
    state.counters["us_per_soldier"] = samples[samples.size() / 2] * 1000 / soldiers;
}
BENCHMARK(BM_CrowdStepShippedMap)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
