// A wave of soldiers fighting in the shipped gameplay scene, headless as the game runs it: the
// free-time level started, then 50 and then 200 soldiers of two sides brought in at once over
// the open ground (prepared while the level loads, as a level prepares its waves), fighting
// with hit points no round uses up, the player among them. Once as bare soldiers (a capsule,
// the behaviour, agent, gun and receiver: the thinking alone) and once as the shipped riflemen
// with their animated bodies. Reports the simulated frame's
// median and 99th percentile for each wave, the cost of one soldier more (the slope between
// the two waves) and the heap allocations per frame once the fight is under way. Frame times
// are given as wall time and as this thread's processor time, which a busy machine's preemption
// leaves out.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/npc/NpcGun.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "soldiers/AI.h"
#include "support/AllocationCounter.h"
#include "support/ScenePath.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

GameObject* at(Runtime& runtime, std::string_view path) { return test_support::objectAt(runtime, path); }

// This thread's processor time: a busy machine preempting the run does not count in it.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Figures {
    double p50 = 0, p99 = 0, cpuP50 = 0, cpuP99 = 0, allocationsPerFrame = 0;
    int attacking = 0;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// The free-time level of the shipped scene, started, with `count` soldiers fighting in it.
Figures playWave(int count, bool bodies) {
    ScopedPrefs prefs;
    Runtime runtime;
    installScenes(runtime, STEADY_BENCH_DATA);
    PhysicsWorld::of(runtime);
    Renderer::install(runtime, std::make_unique<render::NullBackend>(render::NullBackend::Queues::Skip));
    ui::EventSystem::install(runtime).setScreenSize(1280, 720);
    PrefsManager::setCurrentLevel(1);
    if (!runtime.scenes().loadSceneNow("Gameplay")) throw std::runtime_error("the gameplay scene did not load");
    runtime.frame(kStep);
    if (GameObject* start = at(runtime, "HUD/StartDialog/Panel/Start")) start->getComponent<ui::Button>()->press();
    runtime.frame(kStep);
    if (auto* vitals = runtime.findObjectOfType<kit::PlayerVitals>()) vitals->hitPoints = 1e9f;

    NavMesh& mesh = NavMesh::of(runtime);
    const AssetRef<Prefab> enemy = loadPrefab(runtime, "soldiers/enemy_rifleman");
    const AssetRef<Prefab> friendly = loadPrefab(runtime, "soldiers/friendly_rifleman");
    if (bodies && (!enemy || !friendly)) throw std::runtime_error("no rifleman prefabs");
    GameObject& wave = runtime.createObject("Bench Wave");
    wave.setActive(false);
    std::vector<AI*> soldiers;
    Random& random = runtime.random();
    for (int i = 0; i < count; ++i) {
        Vec3 p;
        for (;;) {
            const Vec3 guess(random.range(-26.0f, 26.0f), 0, random.range(-14.0f, 38.0f));
            if (auto on = mesh.nearestPoint(guess, {0.5f, 1, 0.5f})) {
                p = *on;
                break;
            }
        }
        const Quat facing = eulerDegrees({0, random.range(0.0f, 360.0f), 0});
        GameObject* made = nullptr;
        if (bodies) {
            made = &runtime.instantiate((i % 2 ? enemy : friendly)->root(), &wave.transform());
            made->transform().setPositionAndRotation(p, facing);
            made->getComponent<kit::DamageReceiver>()->hitPoints = 1e9f;
            std::vector<Animator*> animators;
            made->getComponentsInChildren(animators, true);
            for (Animator* animator : animators) animator->PrepareForPlay();
        } else {
            made = &runtime.createObject("Soldier " + std::to_string(i), &wave.transform());
            made->setLayer(13);
            made->transform().setPositionAndRotation(p, facing);
            auto& body = made->addComponent<CapsuleCollider>();
            body.center = {0, 0.9f, 0};
            body.height = 1.8f;
            body.radius = 0.3f;
            made->addComponent<NavMeshAgent>().radius = 0.35f;
            AI& bare = made->addComponent<AI>();
            bare.factionNum = 1 + i % 2;
            bare.eyeHeight = 1.6f;
            made->addComponent<kit::DamageReceiver>().hitPoints = 1e9f;
            made->addComponent<kit::NpcGun>();
        }
        AI& ai = *made->getComponent<AI>();
        ai.PrepareForPlay();
        made->getComponent<kit::NpcGun>()->PrepareForPlay();
        soldiers.push_back(&ai);
    }
    wave.setActive(true);
    for (int i = 0; i < 60 * 8; ++i) runtime.frame(kStep);  // the fight gets under way

    std::vector<double> frameMs, cpuMs;
    frameMs.reserve(1200);
    cpuMs.reserve(1200);
    allocation_test::allocations = 0;
    for (int i = 0; i < 1200; ++i) {
        allocation_test::counting = true;
        const auto t0 = Clock::now();
        const double c0 = threadMs();
        runtime.frame(kStep);
        cpuMs.push_back(threadMs() - c0);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        allocation_test::counting = false;
    }
    Figures figures;
    figures.p50 = percentile(frameMs, 0.5);
    figures.p99 = percentile(frameMs, 0.99);
    figures.cpuP50 = percentile(cpuMs, 0.5);
    figures.cpuP99 = percentile(cpuMs, 0.99);
    figures.allocationsPerFrame = static_cast<double>(allocation_test::allocations) / static_cast<double>(frameMs.size());
    for (const AI* ai : soldiers) figures.attacking += ai->mode() == AI::Mode::Attacking;
    return figures;
}

void BM_SoldierWaveFrame(benchmark::State& state) {
    Log::setEnabled(false);
    const bool bodies = state.range(0) != 0;
    for (auto _ : state) {
        const Figures small = playWave(50, bodies);
        const Figures large = playWave(200, bodies);
        state.SetIterationTime(large.p99 * 1e-3);
        state.counters["p50_ms_50"] = small.p50;
        state.counters["p99_ms_50"] = small.p99;
        state.counters["p50_ms_200"] = large.p50;
        state.counters["p99_ms_200"] = large.p99;
        state.counters["cpu_p50_ms_50"] = small.cpuP50;
        state.counters["cpu_p99_ms_50"] = small.cpuP99;
        state.counters["cpu_p50_ms_200"] = large.cpuP50;
        state.counters["cpu_p99_ms_200"] = large.cpuP99;
        state.counters["us_per_soldier"] = (large.cpuP50 - small.cpuP50) * 1000 / 150;
        state.counters["allocs_per_frame_50"] = small.allocationsPerFrame;
        state.counters["allocs_per_frame_200"] = large.allocationsPerFrame;
        state.counters["attacking_50"] = small.attacking;
        state.counters["attacking_200"] = large.attacking;
    }
    Log::setEnabled(true);
}

}  // namespace

BENCHMARK(BM_SoldierWaveFrame)->ArgName("bodies")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
