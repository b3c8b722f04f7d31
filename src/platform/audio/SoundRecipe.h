#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/Value.h"

namespace engine {

// A procedural sound as the data describes it (data/sounds/*.json): a few layers, each a wave
// through a filter and an envelope, summed and scaled to `peak`. See docs/sounds.md.
struct SoundRecipe {
    enum class Wave { Noise, Sine, Square, Saw, Triangle, Voice };
    enum class Filter { None, Lowpass, Highpass, Bandpass };

    // One point of a voice layer's contour: formant frequencies (Hz), loudness and the voice's
    // pitch, reached at `at` seconds into the layer and held or glided between points.
    struct Vowel {
        float at = 0;
        std::vector<float> formants;  // F1, F2, F3
        float level = 1;
        float pitch = 120;

        static void describe(FieldList<Vowel>& f);
    };

    struct Layer {
        Wave wave = Wave::Noise;
        float start = 0;
        float length = 0;                // 0: to the end of the sound
        std::vector<float> frequency;    // Hz at the layer's start and end (one value: steady)
        float gain = 1;
        float attack = 0.002f;           // seconds of linear rise
        float decay = 0;                 // seconds for the level to fall to 1/e after the attack; 0 holds
        float release = 0.005f;          // seconds of linear fade before the layer ends
        Filter filter = Filter::None;
        std::vector<float> cutoff;       // Hz at the layer's start and end
        float resonance = 0.707f;        // the filter's Q
        int repeat = 1;                  // times the layer sounds
        float interval = 0.1f;           // seconds between repeats
        float jitter = 0;                // 0..1: randomness of repeat timing and level
        float repeatGain = 1;            // each repeat's level relative to the one before
        float drive = 0;                 // 0..10: soft saturation for grit
        std::vector<Vowel> vowels;       // voice layers only

        static void describe(FieldList<Layer>& f);
    };

    float length = 0;  // seconds
    float peak = 0.9f;
    int sampleRate = 44100;
    int seed = 1;
    std::vector<Layer> layers;

    static void describe(FieldList<SoundRecipe>& f);

    static constexpr float kMaxLength = 10;
    static constexpr int kMaxLayers = 32;
    static constexpr int kMaxRepeats = 64;
    static constexpr int kMaxVowels = 64;
};

std::span<const EnumName<SoundRecipe::Wave>> enumNames(SoundRecipe::Wave);
std::span<const EnumName<SoundRecipe::Filter>> enumNames(SoundRecipe::Filter);

// Reads and checks a recipe value; on failure `error` is "/json/pointer: problem".
std::optional<SoundRecipe> readSoundRecipe(const Value& value, std::string& error);

// Reads data/<path>.json as a recipe; on failure `error` is "file: /json/pointer: problem".
std::optional<SoundRecipe> readSoundRecipeFile(const std::filesystem::path& file, const std::string& label,
                                               std::string& error);

}  // namespace engine
