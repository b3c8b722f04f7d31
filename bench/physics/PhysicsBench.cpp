// Physics cost of a level-sized scene, each figure also given as a ratio to the cost of an
// empty world's step, so results compare across machines. The reference is measured in turn with
// the case (a short batch of empty steps after every iteration), so both see the machine in the
// same state, and the ratio is the median of the pairs; each benchmark runs several repetitions,
// of which the median is the figure to quote.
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

// The yardstick: an empty world of its own, stepped in short batches between the case's
// iterations.
class Reference {
public:
    Reference() {
        for (int i = 0; i < 2000; ++i) step();
    }
    double nanosecondsPerStep() {
        constexpr int steps = 32;
        const auto start = Clock::now();
        for (int i = 0; i < steps; ++i) step();
        return nanosecondsSince(start) / steps;
    }

private:
    void step() {
        world_.step(kStep);
        world_.deliverContacts();
    }
    Runtime runtime_;
    PhysicsWorld& world_ = PhysicsWorld::of(runtime_);
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times each iteration of `work` (manual time) and a reference batch after it.
template <class Work>
void measure(benchmark::State& state, Work&& work) {
    Reference reference;
    std::vector<double> iteration, empty, ratio;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        const double ns = nanosecondsSince(start);
        state.SetIterationTime(ns * 1e-9);
        const double ref = reference.nanosecondsPerStep();
        iteration.push_back(ns);
        empty.push_back(ref);
        ratio.push_back(ns / ref);
    }
    state.counters["iteration_ns"] = median(iteration);
    state.counters["empty_step_ns"] = median(empty);
    state.counters["ratio_to_empty_step"] = median(ratio);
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

void BM_EmptyStep(benchmark::State& state) {
    Runtime runtime;
    PhysicsWorld& world = PhysicsWorld::of(runtime);
    measure(state, [&] {
        world.step(kStep);
        world.deliverContacts();
    });
}

// Bodies kept tumbling: every second they are tossed up again, so they never fall asleep.
void BM_LevelStepMoving(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 50; ++i) level.step();
    int step = 0;
    measure(state, [&] {
        if (++step % 50 == 0)
            for (Rigidbody* b : level.bodies) b->addForce({0, 6, 0}, ForceMode::VelocityChange);
        level.step();
    });
    state.counters["touching_pairs"] = level.world.stats().touchingPairs;
}

// The same level once everything has come to rest, as most of a level's props are.
void BM_LevelStepResting(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 1000; ++i) level.step();
    measure(state, [&] { level.step(); });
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
    measure(state, [&] {
        hits = 0;
        for (const Ray& r : rays) hits += level.world.raycast(r.origin, r.direction, 100, kAllLayers).has_value();
        benchmark::DoNotOptimize(hits);
    });
    state.counters["hit_share"] = static_cast<double>(hits) / kRays;
}

}  // namespace

constexpr int kRepetitions = 5;
BENCHMARK(BM_EmptyStep)->UseManualTime()->Repetitions(kRepetitions);
BENCHMARK(BM_LevelStepMoving)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_LevelStepResting)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ThousandRays)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

int main(int argc, char** argv) {
    Log::setConsole(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
