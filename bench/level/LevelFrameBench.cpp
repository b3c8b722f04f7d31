// A played level's frames, headless as the game runs them: the shipped gameplay scene's first
// level from its start, its props shot down one after another at a person's pace (a few frames
// of aiming, the shot, the break, the pieces flying). Reports the frame time's median and 99th
// percentile and the heap allocations per frame from the first shot on, the shots included, and
// apart the allocations of the shots that clear a wave and bring the next one up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "level/LevelsController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/ScopedPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "props/destruction.h"
#include "support/AllocationCounter.h"
#include "support/ScenePath.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

GameObject* at(Runtime& runtime, std::string_view path) { return test_support::objectAt(runtime, path); }

struct PlayedLevel {
    // Declared before the runtime, so it is built first and destroyed last, and the scene's whole
    // life falls within it.
    ScopedPrefs prefs;
    Runtime runtime;
    std::vector<double> frameNs;
    long frames = 0;
    // Filled in by the benchmark from the global counter after the last shot; frame() does not
    // touch it.
    long allocated = 0;
    // Includes the unmeasured warm-up shot, so twelve measured shots can give up to 13.
    int broken = 0;

    PlayedLevel() {
        installScenes(runtime, STEADY_BENCH_DATA);
        PhysicsWorld::of(runtime);
        // The game's audio module installs the mixer before any scene, so clips upload as read.
        AudioMixer::Options sound;
        sound.output = AudioOutput::Loopback;
        AudioMixer::install(runtime, sound);
        Renderer::install(runtime, std::make_unique<render::NullBackend>(render::NullBackend::Queues::Skip));
        ui::EventSystem::install(runtime).setScreenSize(1280, 720);
        std::string error;
        if (auto fonts = ui::FontLibrary::load(ui::FontLibrary::systemFolder(), error, {false, {}}))
            ui::FontLibrary::install(runtime, std::move(*fonts));
        PrefsManager::setCurrentLevel(0);
        runtime.scenes().loadSceneNow("Gameplay");
        runtime.frame(kStep);
        at(runtime, "HUD/StartDialog/Panel/Start")->getComponent<ui::Button>()->press();
        for (int i = 0; i < 120; ++i) runtime.frame(kStep);
    }

    // Runs one frame, counting allocations only around runtime.frame(). The time is stored after
    // counting stops, so growth of frameNs is never charged to the game.
    void frame(bool measured) {
        allocation_test::counting = measured;
        const auto start = Clock::now();
        runtime.frame(kStep);
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        allocation_test::counting = false;
        if (!measured) return;
        frameNs.push_back(ns);
        ++frames;
    }

    kit::KitWeapon* weapon() { return LevelsController::instence ? LevelsController::instence->player->currentWeapon() : nullptr; }

    // Index of the first active wave, or -1 when none is. The benchmark compares it before and
    // after a shot to notice a change of wave.
    int activeWave() {
        for (int wave = 0; wave < 3; ++wave)
            if (GameObject* w = at(runtime, "Levels/Level 0/Wave " + std::to_string(wave)); w && w->activeInHierarchy())
                return wave;
        return -1;
    }

    // The first unbroken prop of an active wave whose collider is in the physics world and which
    // is not tagged NeverHit. An active wave with none left falls through to the next; null ends
    // the benchmark's shooting.
    GameObject* nextTarget() {
        for (int wave = 0; wave < 3; ++wave) {
            GameObject* parent = at(runtime, "Levels/Level 0/Wave " + std::to_string(wave));
            if (!parent || !parent->activeInHierarchy()) continue;
            for (Transform* child : parent->transform().children()) {
                auto* prop = child->gameObject().getComponent<destruction>();
                auto* collider = child->gameObject().getComponent<Collider>();
                if (prop && !prop->isBroken() && collider && collider->inWorld() && !child->gameObject().compareTag("NeverHit"))
                    return &child->gameObject();
            }
        }
        return nullptr;
    }

    // Turns the camera to the centre of the collider's bounds: corners (1, 0, 4) and (3, 2, 6)
    // give (2, 1, 5). The sync then passes changed transforms to physics before a shot is cast.
    void aimAt(GameObject& target) {
        Vec3 min, max;
        target.getComponent<Collider>()->bounds(min, max);
        at(runtime, "View Pivot/Main Camera")->transform().lookAt((min + max) * 0.5f);
        PhysicsWorld::of(runtime).syncTransforms();
    }

    // One target: turn to it over a few frames, fire, watch it break for half a second.
    bool shootOne(bool measured) {
        GameObject* target = nextTarget();
        kit::KitWeapon* w = weapon();
        if (!target || !w) return false;
        // Waits at most 300 frames, 5 s of play, so a weapon that never becomes ready cannot hang
        // the run. These frames are measured too.
        for (int guard = 0; !w->canFire() && guard < 300; ++guard) frame(measured);
        // No spread, so the shot follows the aim and runs stay comparable.
        w->spread = 0;
        for (int i = 0; i < 6; ++i) {
            aimAt(*target);
            frame(measured);
        }
        // Aimed once more because the last frame may have moved the camera or the prop.
        aimAt(*target);
        // fire() runs outside runtime.frame(), so its allocations are counted here; its time is in
        // no frame's figure.
        allocation_test::counting = measured;
        (void)w->fire();
        allocation_test::counting = false;
        for (int i = 0; i < 30; ++i) frame(measured);
        broken += target->getComponent<destruction>()->isBroken();
        return true;
    }
};

// Takes the value at the truncated rank in a sorted copy; p must lie between 0 and 1. With 432
// frames, 0.99 * 431 = 426.69 reads index 426. No values give 0.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_PlayedLevelFrame(benchmark::State& state) {
    Log::setEnabled(false);
    for (auto _ : state) {
        PlayedLevel level;
        int shots = 0;
        long waveChange = 0;
        allocation_test::allocations = 0;
        for (; shots < 12; ++shots) {
            const long before = allocation_test::allocations;
            const int wave = level.activeWave();
            if (!level.shootOne(true)) break;
            if (level.activeWave() != wave) waveChange += allocation_test::allocations - before;
        }
        level.allocated = allocation_test::allocations;
        (void)shots;
        state.SetIterationTime(percentile(level.frameNs, 0.5) * 1e-9);
        state.counters["frame_p50_us"] = percentile(level.frameNs, 0.5) / 1e3;
        state.counters["frame_p99_us"] = percentile(level.frameNs, 0.99) / 1e3;
        state.counters["allocations_per_frame"] =
            level.frames ? static_cast<double>(level.allocated) / static_cast<double>(level.frames) : 0;
        state.counters["frames"] = static_cast<double>(level.frames);
        state.counters["allocations_wave_change"] = static_cast<double>(waveChange);
        state.counters["allocations_other"] = static_cast<double>(level.allocated - waveChange);
        state.counters["breaks"] = level.broken;
    }
    Log::setEnabled(true);
}

}  // namespace

// One iteration is one whole level played; each of the five repetitions builds a new one.
BENCHMARK(BM_PlayedLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(5);

BENCHMARK_MAIN();
