// The player's whole frame (touch controller, device input, look, motor, vitals, aim, camera and
// the HUD feedback) on a courtyard of crates, against one physics step of the same world measured
// in the same run, so the figure compares across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "camera/CameraControl.h"
#include "engine/Log.h"
#include "input/MobleInputController.h"
#include "platform/kit/player/CrosshairView.h"
#include "platform/kit/player/DamageEdge.h"
#include "platform/kit/player/HitMarker.h"
#include "platform/kit/player/PlayerRig.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60;

// Adds crates, camera control and HUD feedback to the rig, each wired to the rig's own parts
// before begin() is called.
struct Courtyard : kit_test::PlayerRig {
    Courtyard() : PlayerRig(kStep) {
        // Ten rows of 20 crates, 2.5 units apart: i = 45 stands at x = 5 * 2.5 - 25 = -12.5 and z
        // = 2 * 2.5 + 5 = 10.
        for (int i = 0; i < 200; ++i)
            box("Crate", {static_cast<float>(i % 20) * 2.5f - 25, 0.5f, static_cast<float>(i / 20) * 2.5f + 5}, {1, 1, 1});
        camera->addComponent<CameraControl>().playerObj.reset(body);
        engine::GameObject& hud = runtime.createObject("Player HUD");
        hud.addComponent<MobleInputController>().input.reset(input);
        auto& crosshair = hud.addComponent<engine::kit::CrosshairView>();
        crosshair.motor.reset(motor);
        crosshair.rack.reset(rack);
        hud.addComponent<engine::kit::HitMarker>().rack.reset(rack);
        hud.addComponent<engine::kit::DamageEdge>().vitals.reset(vitals);
        // About a billion rounds, so however many iterations run, the magazine does not empty.
        weapon->ammo = 1 << 30;
        begin();
        look->setPitch(60);
    }
    // A player at a person's pace: walking a loop, turning, leaning, firing now and then.
    void play() {
        // Six phases of 40 frames make a loop of 240, or 4 s. Frame 130 is in phase 3, the quick
        // turn. Firing has its own rhythm, 5 frames in every 50, so shots fall in different
        // phases.
        const int phase = (frame_ / 40) % 6;
        input->moveY = phase < 4 ? 1.0f : -0.5f;
        input->moveX = phase == 2 ? 0.7f : 0.0f;
        input->sprintHold = phase == 1;
        input->lookX = phase == 3 ? 2.0f : -0.5f;
        input->leanRightHold = phase == 4;
        input->fireHold = frame_ % 50 < 5;
        ++frame_;
        frame();
    }
    int frame_ = 0;
};

// Times five batches of 2,000 steps and keeps the lowest mean, since interruptions by the machine
// can only make a batch slower.
double physicsStepNanoseconds(Courtyard& c) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(c.runtime);
    constexpr int steps = 2000;
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        const auto start = Clock::now();
        for (int i = 0; i < steps; ++i) {
            world.step(0.02f);
            world.deliverContacts();
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / steps);
    }
    return best;
}

void BM_PlayerFrame(benchmark::State& state) {
    engine::Log::setEnabled(false);
    Courtyard c;
    // 300 frames are one and a quarter loops, so each phase has run before anything is timed.
    for (int i = 0; i < 300; ++i) c.play();
    // Measured on the played world itself, before the frame clock starts, so both figures share
    // the same crates and body.
    const double step = physicsStepNanoseconds(c);
    const auto start = Clock::now();
    for (auto _ : state) c.play();
    // The floor of 1 keeps the division valid if no iteration ran.
    const double frame = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["frame_us"] = frame * 1e-3;
    state.counters["physics_step_us"] = step * 1e-3;
    state.counters["frame_per_physics_step"] = frame / step;
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
