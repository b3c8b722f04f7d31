// The soldiers' bodies: a wave of riflemen standing, walking, running and aiming (their poses
// blended by the animator, their eleven kinematic parts following into the physics world), and
// the same wave lying as settled ragdolls. One 60 Hz frame of the whole runtime, p50 and p99, and
// per soldier. The behaviour is switched off: this is the body's share of the frame alone.
#include <benchmark/benchmark.h>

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

void report(benchmark::State& state, std::vector<double>& samples, int soldiers) {
    std::sort(samples.begin(), samples.end());
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100];
    state.counters["us_per_soldier"] = samples[samples.size() / 2] * 1000 / soldiers;
}

void BM_SoldierPoses(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    Field field(soldiers);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    int frame = 0;
    for (auto _ : state) {
        // Every soldier changes what it does every two seconds, staggered, so blends are always running.
        for (int i = frame % 120; i < soldiers; i += 120)
            field.animators[static_cast<size_t>(i)]->setInteger("AnimState", (frame / 120 + i) % 4);
        const auto t0 = std::chrono::steady_clock::now();
        field.runtime.frame(1.0f / 60);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frame;
    }
    report(state, samples, soldiers);
}
BENCHMARK(BM_SoldierPoses)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_SettledRagdolls(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    Field field(soldiers);
    for (CharacterRagdollControll* r : field.ragdolls) r->drop(r->transform().position() + engine::Vec3(0, 1.3f, 0), {0, 0, 20});
    for (int i = 0; i < 60 * 8; ++i) field.runtime.frame(1.0f / 60);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        field.runtime.frame(1.0f / 60);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, samples, soldiers);
    int awake = 0;
    for (CharacterRagdollControll* r : field.ragdolls)
        for (const auto& body : r->bodies)
            if (body && !body->isSleeping()) ++awake;
    state.counters["awake_bodies"] = awake;
}
BENCHMARK(BM_SettledRagdolls)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
