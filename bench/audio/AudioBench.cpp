#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"

using namespace engine;

namespace {

std::vector<SoundRecipe> readSoundSet() {
    std::vector<SoundRecipe> recipes;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(STEADY_BENCH_DATA) / "sounds")) {
        std::string error;
        if (auto r = readSoundRecipeFile(e.path(), e.path().string(), error)) recipes.push_back(std::move(*r));
    }
    return recipes;
}

// 32 voices of the sound set, half placed around the listener and half 2D, looping; each
// iteration mixes one 1/60 s frame at 48 kHz through the loopback device. The counter
// "realTime" is the frame's mixing time as a fraction of the 1/60 s it lasts.
void BM_Mix32Voices(benchmark::State& state) {
    Runtime runtime;
    AudioMixer& mixer = AudioMixer::install(runtime, {AudioOutput::Loopback, 32, false});
    runtime.createObject("ears").addComponent<AudioListener>();
    std::vector<AssetRef<AudioClip>> clips;
    for (const auto& r : readSoundSet()) clips.push_back(std::make_shared<const AudioClip>(synthesise(r, "bench")));
    for (int i = 0; i < 32; ++i) {
        GameObject& o = runtime.createObject("speaker");
        o.transform().setPosition(Vec3(static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8) + 1));
        AudioSource& s = o.addComponent<AudioSource>();
        s.playOnAwake = false;
        s.loop = true;
        s.spatialBlend = i % 2 ? 1.0f : 0.0f;
        s.pitch = 0.9f + 0.01f * static_cast<float>(i);
        s.clip = clips[static_cast<size_t>(i) % clips.size()];
        s.Play();
    }
    std::vector<float> frame(800 * 2);
    for (auto _ : state) {
        mixer.update();
        mixer.render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    if (mixer.playingVoices() != 32) state.SkipWithError("not every voice played");
    state.counters["realTime"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);

// What the whole sound set adds to loading: every recipe read and synthesised once, as the
// scenes' first references do.
void BM_SynthesiseSoundSet(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& r : readSoundSet()) samples += synthesise(r, "bench").samples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["seconds of sound"] = static_cast<double>(samples) / 44100.0;
}
BENCHMARK(BM_SynthesiseSoundSet)->Unit(benchmark::kMillisecond);

// Opening the loopback device with its 32 voices, which every runtime with sound pays once.
void BM_OpenMixer(benchmark::State& state) {
    for (auto _ : state) {
        AudioMixer mixer({AudioOutput::Loopback, 32, false});
        benchmark::DoNotOptimize(&mixer);
    }
}
BENCHMARK(BM_OpenMixer)->Unit(benchmark::kMillisecond);

// What a window pays at start-up for its sound: trying the machine's output (on a machine
// without sound, failing and falling back to a silent loopback), with 32 voices.
void BM_OpenMixerForAWindow(benchmark::State& state) {
    for (auto _ : state) {
        AudioMixer mixer({AudioOutput::Device, 32, false});
        benchmark::DoNotOptimize(&mixer);
    }
}
BENCHMARK(BM_OpenMixerForAWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
