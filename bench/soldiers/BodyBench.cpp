// The soldiers' bodies: a wave of riflemen standing, walking, running and aiming (their poses
// blended by the animator, their eleven kinematic parts following into the physics world), and
// the same wave lying as settled ragdolls. One 60 Hz frame of the whole runtime, p50 and p99, and
// per soldier. The behaviour is switched off: this is the body's share of the frame alone.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/scene_io/Prefab.h"
#include "platform/scene_io/SceneIo.h"
#include "soldiers/AI.h"
#include "soldiers/CharacterRagdollControll.h"

namespace {

struct Field {
    explicit Field(int soldiers) {
        engine::Log::setEnabled(false);
        engine::PhysicsWorld::of(runtime);
        engine::installPrefabs(runtime, STEADY_DATA);
        engine::GameObject& floor = runtime.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<engine::BoxCollider>().size = {400, 1, 400};
        auto prefab = engine::loadPrefab(runtime, "soldiers/enemy_rifleman");
        if (!prefab) throw std::runtime_error("no rifleman prefab in " STEADY_DATA);
        for (int i = 0; i < soldiers; ++i) {
            const engine::Vec3 at(static_cast<float>(i % 20) * 3 - 30, 0, static_cast<float>(i / 20) * 3);
            engine::GameObject& s = runtime.instantiate(prefab->root(), at, engine::quatIdentity());
            s.getComponent<AI>()->setEnabled(false);
            engine::GameObject& model = s.transform().find("Model")->gameObject();
            animators.push_back(model.getComponent<engine::Animator>());
            ragdolls.push_back(model.getComponent<CharacterRagdollControll>());
        }
        for (int i = 0; i < 30; ++i) runtime.frame(1.0f / 60);
    }
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    std::vector<engine::Animator*> animators;
    std::vector<CharacterRagdollControll*> ragdolls;
};

// This thread's processor time: a busy machine preempting the run does not count in it.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame, timed both ways.
void timedFrame(engine::Runtime& runtime, std::vector<double>& wall, std::vector<double>& cpu) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadMs();
    runtime.frame(1.0f / 60);
    cpu.push_back(threadMs() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

void report(benchmark::State& state, std::vector<double>& wall, std::vector<double>& cpu, int soldiers) {
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["wall_p50_ms"] = wall[wall.size() / 2];
    state.counters["wall_p99_ms"] = wall[wall.size() * 99 / 100];
    state.counters["cpu_p50_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_p99_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["cpu_us_per_soldier"] = cpu[cpu.size() / 2] * 1000 / soldiers;
}

void BM_SoldierPoses(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    Field field(soldiers);
    std::vector<double> wall, cpu;
    wall.reserve(1 << 16);
    cpu.reserve(1 << 16);
    int frame = 0;
    for (auto _ : state) {
        // Every soldier changes what it does every two seconds, staggered, so blends are always running.
        for (int i = frame % 120; i < soldiers; i += 120)
            field.animators[static_cast<size_t>(i)]->setInteger("AnimState", (frame / 120 + i) % 4);
        timedFrame(field.runtime, wall, cpu);
        ++frame;
    }
    report(state, wall, cpu, soldiers);
}
BENCHMARK(BM_SoldierPoses)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_SettledRagdolls(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    Field field(soldiers);
    for (CharacterRagdollControll* r : field.ragdolls) r->drop(r->transform().position() + engine::Vec3(0, 1.3f, 0), {0, 0, 20});
    for (int i = 0; i < 60 * 8; ++i) field.runtime.frame(1.0f / 60);
    std::vector<double> wall, cpu;
    wall.reserve(1 << 16);
    cpu.reserve(1 << 16);
    for (auto _ : state) timedFrame(field.runtime, wall, cpu);
    report(state, wall, cpu, soldiers);
    int awake = 0;
    for (CharacterRagdollControll* r : field.ragdolls)
        for (const auto& body : r->bodies)
            if (body && !body->isSleeping()) ++awake;
    state.counters["awake_bodies"] = awake;
}
BENCHMARK(BM_SettledRagdolls)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
