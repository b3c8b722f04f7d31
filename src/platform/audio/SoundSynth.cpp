/*
 * Renders a recipe offline into 16-bit samples. synthesise walks the layers and their repeats and
 * has renderLayer add each sounding to one float buffer, then scales, fades and converts the sum.
 * Within a sounding, a sample passes from the wave through the filter and the drive to the
 * envelope. One noise generator is shared by the whole render, so results repeat exactly for a
 * given recipe, but adding, removing or reordering layers changes the random values that later
 * ones receive.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {
namespace {

using Layer = SoundRecipe::Layer;
using Wave = SoundRecipe::Wave;
using Filter = SoundRecipe::Filter;

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// At 44100 Hz this is an update about every 0.7 ms, which avoids the cost of a cosine, sine and
// power for each sample.
constexpr int kBlock = 32;         // samples between filter and glide updates
constexpr float kSilent = 1e-5f;   // -100 dB

class Noise {
public:
    // A zero state would stay zero for ever under the shifts and xors, so zero is swapped for a
    // fixed non-zero value.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly. Rounding a full 32-bit value could reach 1, which
        // the range excludes.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    float unit() { return next() * 0.5f + 0.5f; }

private:
    std::uint32_t state_;
};

// sin(2π·phase) for phase in [0, 1), good to a few parts in a thousand.
float fastSine(float phase) {
    const float x = phase < 0.5f ? phase * 4 - 1 : 3 - phase * 4;  // triangle in [-1, 1]
    return x * (1.5f - 0.5f * x * x);
}

// A soft clip close to tanh, flat at ±1 beyond ±3.
float saturate(float x) {
    if (x <= -3) return -1;
    if (x >= 3) return 1;
    const float x2 = x * x;
    // At x = 3 this gives 3 * 36 / 108 = 1, so the curve meets the flat parts without a jump.
    return x * (27 + x2) / (27 + 9 * x2);
}

// A biquad after the usual cookbook formulas.
class Biquad {
public:
    // Changes only the coefficients and keeps the past samples, so a cutoff can move during a
    // sound without restarting the filter.
    void set(Filter type, float cutoff, float q, float rate) {
        // The cutoff is held below half the rate, where the filter would break down: at 44100 Hz a
        // recipe's 22050 becomes 19845.
        const float w = kTwoPi * std::clamp(cutoff, 10.0f, rate * 0.45f) / rate;
        const float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float b0 = 1, b1 = 0, b2 = 0;
        switch (type) {
            case Filter::Lowpass: b0 = b2 = (1 - cw) / 2, b1 = 1 - cw; break;
            case Filter::Highpass: b0 = b2 = (1 + cw) / 2, b1 = -(1 + cw); break;
            case Filter::Bandpass: b0 = alpha, b1 = 0, b2 = -alpha; break;
            case Filter::None: break;
        }
        const float a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    float run(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value must be moved on before the newer one overwrites it.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Both ends must be above zero, which the recipe check ensures. From 200 to 800 Hz the halfway
// point is 200 * 4^0.5 = 400, one octave from either end. An empty list gives 0, as for noise and
// voice layers.
float glide(const std::vector<float>& range, float t) {
    if (range.empty()) return 0;
    if (range.size() == 1 || range[0] == range[1]) return range[0];
    return range[0] * std::pow(range[1] / range[0], t);  // even in pitch, as the ear hears it
}

// The voice's contour at `t` seconds: formants, level and pitch interpolated between points.
struct VowelState {
    float f[3];
    float level;
    float pitch;
};

VowelState vowelAt(const std::vector<SoundRecipe::Vowel>& vowels, float t) {
    size_t next = 0;
    while (next < vowels.size() && vowels[next].at <= t) ++next;
    const auto& a = vowels[next == 0 ? 0 : next - 1];
    const auto& b = vowels[std::min(next, vowels.size() - 1)];
    const float span = b.at - a.at;
    const float k = span > 0 ? std::clamp((t - a.at) / span, 0.0f, 1.0f) : 0.0f;
    VowelState s{};
    for (int i = 0; i < 3; ++i) s.f[i] = a.formants[static_cast<size_t>(i)] + (b.formants[static_cast<size_t>(i)] - a.formants[static_cast<size_t>(i)]) * k;
    s.level = a.level + (b.level - a.level) * k;
    s.pitch = a.pitch + (b.pitch - a.pitch) * k;
    return s;
}

// Adds one sounding of a layer, `count` samples from `begin`, at `level`.
void renderLayer(const Layer& layer, float rate, size_t begin, size_t count, float level, Noise& noise,
                 std::vector<float>& out) {
    // A sounding that runs past the end of the buffer is cut short, and one that starts beyond it
    // is dropped.
    const size_t end = std::min(out.size(), begin + count);
    if (begin >= end) return;
    const size_t n = end - begin;
    const float seconds = static_cast<float>(n) / rate;
    // At least one sample, so the envelope never divides by zero.
    const float attack = std::max(layer.attack * rate, 1.0f);
    const float release = std::max(layer.release * rate, 1.0f);
    // Multiplying by this once per sample reaches 1/e after decay * rate samples.
    const float decayStep = layer.decay > 0 ? std::exp(-1.0f / (layer.decay * rate)) : 1.0f;
    const auto attackEnd = static_cast<size_t>(attack);
    // The min keeps the unsigned subtraction from wrapping when the release is longer than the
    // sounding; the fade then starts at sample 0.
    const size_t releaseStart = n - std::min(n, static_cast<size_t>(release));
    // The norm maps an input of 1 back to 1 whatever the drive, so more drive adds grit without
    // raising full scale.
    const float drive = 1 + layer.drive, driveNorm = 1 / saturate(drive);
    Biquad filter;
    Biquad formant[3];
    float phase = 0, decayLevel = 1, glottal = 0;
    float frequency = 0, pitch = 0;
    VowelState vowel{};
    for (size_t i = 0; i < n; ++i) {
        // Also true at sample 0, so pitch and filters are set before their first use.
        if (i % kBlock == 0) {
            const float t = static_cast<float>(i) / rate;
            const float along = seconds > 0 ? t / seconds : 0;
            frequency = glide(layer.frequency, along);
            if (layer.filter != Filter::None) filter.set(layer.filter, glide(layer.cutoff, along), layer.resonance, rate);
            if (layer.wave == Wave::Voice) {
                vowel = vowelAt(layer.vowels, t);
                static constexpr float bandwidth[3] = {90, 110, 170};
                // Q is centre frequency over bandwidth: a first formant of 450 Hz gives 450 / 90 =
                // 5.
                for (int f = 0; f < 3; ++f) formant[f].set(Filter::Bandpass, vowel.f[f], std::max(vowel.f[f] / bandwidth[f], 0.5f), rate);
                // A little vibrato and jitter keep the voice from sounding like a buzzer.
                pitch = vowel.pitch * (1 + 0.012f * fastSine(std::fmod(t * 5.5f, 1.0f)) + 0.004f * noise.next());
            }
        }
        float x = 0;
        switch (layer.wave) {
            case Wave::Noise: x = noise.next(); break;
            case Wave::Sine: x = fastSine(phase); break;
            case Wave::Square: x = phase < 0.5f ? 1.0f : -1.0f; break;
            case Wave::Saw: x = 2 * phase - 1; break;
            case Wave::Triangle: x = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase; break;
            case Wave::Voice: {
                // A falling saw per glottal cycle, softened, with breath: then the three formants.
                glottal += 0.18f * ((1 - 2 * phase) - glottal);
                const float source = glottal + 0.06f * noise.next();
                x = (formant[0].run(source) + 0.55f * formant[1].run(source) + 0.3f * formant[2].run(source)) * 3 * vowel.level;
                break;
            }
        }
        const float step = (layer.wave == Wave::Voice ? pitch : frequency) / rate;
        phase += step;
        if (phase >= 1) phase -= std::floor(phase);
        if (layer.filter != Filter::None) x = filter.run(x);
        if (layer.drive > 0) x = saturate(x * drive) * driveNorm;
        float envelope = decayLevel;
        // The decay level stays at 1 during the rise, so the decay starts from full level.
        if (i < attackEnd) {
            envelope = static_cast<float>(i) / attack;
        } else {
            decayLevel *= decayStep;
            // With a decay of 0.1 s this is reached about 1.15 s after the attack. A decay of 0
            // has a step of 1 and never ends early.
            if (decayLevel < kSilent) break;  // the rest would be below the 16-bit floor
        }
        // Multiplies whatever the attack or decay gave, so a short sounding can rise and fade at
        // once.
        if (i >= releaseStart) envelope *= static_cast<float>(n - i) / release;
        out[begin + i] += x * envelope * level;
    }
}

}  // namespace

AudioClip synthesise(const SoundRecipe& recipe, std::string name) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = recipe.sampleRate;
    const float rate = static_cast<float>(recipe.sampleRate);
    std::vector<float> mix(static_cast<size_t>(std::lround(recipe.length * rate)), 0.0f);
    Noise noise(static_cast<std::uint32_t>(recipe.seed) * 2654435761u + 1);
    for (const Layer& layer : recipe.layers) {
        // The start was checked to be within the sound, so this is not negative.
        const float span = layer.length > 0 ? layer.length : recipe.length - layer.start;
        float level = layer.gain;
        for (int k = 0; k < layer.repeat; ++k) {
            // The first sounding is exactly on time. Later ones move by at most half the interval:
            // 0.1 s with jitter 1 shifts by up to 0.05 s either way.
            const float shift = k == 0 ? 0.0f : layer.interval * layer.jitter * noise.next() * 0.5f;
            const float at = layer.start + static_cast<float>(k) * layer.interval + shift;
            // Jitter only lowers the level, to no less than half. The variation is not carried
            // into the next repeat.
            const float vary = 1 - layer.jitter * 0.5f * noise.unit();
            renderLayer(layer, rate, static_cast<size_t>(std::max(at, 0.0f) * rate), static_cast<size_t>(span * rate),
                        level * vary, noise, mix);
            // Compounds: gain 1 with repeatGain 0.5 plays at 1, 0.5, 0.25.
            level *= layer.repeatGain;
        }
    }
    float loudest = 0;
    for (float s : mix) loudest = std::max(loudest, std::abs(s));
    // A silent mix keeps scale 0 and avoids dividing by zero.
    const float scale = loudest > 0 ? recipe.peak / loudest : 0.0f;
    const size_t fade = std::min(mix.size(), static_cast<size_t>(0.005f * rate));
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        const size_t left = mix.size() - i;
        // The fade is 5 ms, or 220 samples at 44100 Hz, and the last sample is left at 1/220 of
        // its level, which prevents a click at the end.
        const float tail = left < fade ? static_cast<float>(left) / static_cast<float>(fade) : 1.0f;
        clip.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale * tail, -1.0f, 1.0f) * 32767.0f));
    }
    return clip;
}

}  // namespace engine
