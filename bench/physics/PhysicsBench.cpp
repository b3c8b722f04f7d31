// Physics cost of a level-sized scene, each figure also given as a ratio to the cost of an
// empty world's step measured in the same run, so results compare across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kStaticBoxes = 500;
constexpr int kBodies = 100;
constexpr int kRays = 1000;

using Clock = std::chrono::steady_clock;

double nanosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Cost of one step of a world with nothing in it: the best of a few warm batches, so a cold
// cache or a clock ramping up does not inflate it.
double emptyStepNanoseconds() {
    static const double measured = [] {
        Runtime runtime;
        PhysicsWorld& world = PhysicsWorld::of(runtime);
        for (int i = 0; i < 20000; ++i) world.step(kStep);
        constexpr int steps = 20000;
        double best = 1e30;
        for (int batch = 0; batch < 5; ++batch) {
            const auto start = Clock::now();
            for (int i = 0; i < steps; ++i) {
                world.step(kStep);
                world.deliverContacts();
            }
            best = std::min(best, nanosecondsSince(start) / steps);
        }
        return best;
    }();
    return measured;
}

GameObject& place(Runtime& runtime, const char* name, const Vec3& position) {
    GameObject& o = runtime.createObject(name);
    o.setActive(false);
    o.transform().setPosition(position);
    return o;
}

// A 100 m square level: a floor, walls, crates and pillars; bodies dropped over it.
struct Level {
    Runtime runtime;
    PhysicsWorld& world = PhysicsWorld::of(runtime);
    std::vector<Rigidbody*> bodies;

    Level() {
        Random& random = runtime.random();
        GameObject& floor = place(runtime, "floor", {0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {100, 1, 100};
        floor.setActive(true);
        for (int i = 1; i < kStaticBoxes; ++i) {
            GameObject& box = place(runtime, "crate", {random.range(-48.0f, 48.0f), 0, random.range(-48.0f, 48.0f)});
            const Vec3 size(random.range(0.5f, 4.0f), random.range(0.5f, 3.0f), random.range(0.5f, 4.0f));
            box.transform().translate({0, size.y / 2, 0}, Space::World);
            box.transform().setEulerAngles({0, random.range(0.0f, 90.0f), 0});
            box.addComponent<BoxCollider>().size = size;
            box.setActive(true);
        }
        for (int i = 0; i < kBodies; ++i) {
            GameObject& prop = place(runtime, "prop", {random.range(-20.0f, 20.0f), random.range(4.0f, 12.0f),
                                                       random.range(-20.0f, 20.0f)});
            if (i % 2) prop.addComponent<SphereCollider>().radius = 0.3f;
            else prop.addComponent<BoxCollider>().size = {0.4f, 0.6f, 0.4f};
            bodies.push_back(&prop.addComponent<Rigidbody>());
            prop.setActive(true);
        }
    }

    void step() {
        world.step(kStep);
        world.deliverContacts();
    }
};

void report(benchmark::State& state, double nanosecondsPerIteration) {
    const double empty = emptyStepNanoseconds();
    state.counters["empty_step_ns"] = empty;
    state.counters["iteration_ns"] = nanosecondsPerIteration;
    state.counters["ratio_to_empty_step"] = nanosecondsPerIteration / empty;
}

void BM_EmptyStep(benchmark::State& state) {
    Runtime runtime;
    PhysicsWorld& world = PhysicsWorld::of(runtime);
    const auto start = Clock::now();
    for (auto _ : state) {
        world.step(kStep);
        world.deliverContacts();
    }
    report(state, nanosecondsSince(start) / static_cast<double>(state.iterations()));
}

// Bodies kept tumbling: every second they are tossed up again, so they never fall asleep.
void BM_LevelStepMoving(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 50; ++i) level.step();
    int step = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (++step % 50 == 0)
            for (Rigidbody* b : level.bodies) b->addForce({0, 6, 0}, ForceMode::VelocityChange);
        level.step();
    }
    report(state, nanosecondsSince(start) / static_cast<double>(state.iterations()));
    state.counters["touching_pairs"] = level.world.stats().touchingPairs;
}

// The same level once everything has come to rest, as most of a level's props are.
void BM_LevelStepResting(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 1000; ++i) level.step();
    const auto start = Clock::now();
    for (auto _ : state) level.step();
    report(state, nanosecondsSince(start) / static_cast<double>(state.iterations()));
}

void BM_ThousandRays(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 1000; ++i) level.step();
    Random& random = level.runtime.random();
    struct Ray {
        Vec3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        const Vec3 origin(random.range(-45.0f, 45.0f), random.range(0.5f, 2.0f), random.range(-45.0f, 45.0f));
        const float angle = random.range(0.0f, 6.2831853f);
        rays.push_back({origin, Vec3(std::cos(angle), random.range(-0.1f, 0.1f), std::sin(angle))});
    }
    int hits = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) hits += level.world.raycast(r.origin, r.direction, 100, kAllLayers).has_value();
        benchmark::DoNotOptimize(hits);
    }
    report(state, nanosecondsSince(start) / static_cast<double>(state.iterations()));
    state.counters["hit_share"] = static_cast<double>(hits) / kRays;
}

}  // namespace

BENCHMARK(BM_EmptyStep);
BENCHMARK(BM_LevelStepMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelStepResting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThousandRays)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::setConsole(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
