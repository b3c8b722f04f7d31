// Draws sounds as PNG pictures: the waveform (per channel), a spectrogram (time across, frequency
// up on a log scale from 40 Hz, brighter is louder) and the whole sound's spectrum (dB over the
// same log scale). Faint lines mark every 0.1 s (every second for recordings longer than 5 s)
// and 100 Hz, 1 kHz and 10 kHz; the red line in the waveform marks full scale.
//   sound_plot OUT_DIR [DATA_DIR]     every recipe of DATA_DIR/sounds (default ./data)
//   sound_plot --wav FILE.wav OUT.png a 16-bit PCM recording, such as --record-audio writes
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kWaveHeight = 160;
constexpr int kSpectrogramHeight = 300;
constexpr int kSpectrumHeight = 140;
constexpr int kGap = 6;
// Must be a power of two for `fft`. At 44100 Hz it gives bins about 43 Hz wide.
constexpr int kFft = 1024;
// A log scale has no zero, so the axis needs a lowest frequency above it.
constexpr float kLowHz = 40;

struct Sound {
    int rate = 44100;
    // One vector per channel, all of the same length, since `frames` measures only the first.
    std::vector<std::vector<float>> channels;
    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

struct Picture {
    int width, height;
    std::vector<unsigned char> rgb;
    // The starting value of 16 is the dark grey that stays visible in the gaps between panels.
    Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w * h * 3), 16) {}
    // Points outside the picture are dropped, so the drawing loops need no clipping of their own.
    void set(int x, int y, float r, float g, float b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        rgb[i] = static_cast<unsigned char>(std::clamp(r, 0.0f, 1.0f) * 255);
        rgb[i + 1] = static_cast<unsigned char>(std::clamp(g, 0.0f, 1.0f) * 255);
        rgb[i + 2] = static_cast<unsigned char>(std::clamp(b, 0.0f, 1.0f) * 255);
    }
    // Moves the old colour the fraction `a` of the way to the new one: 0.1 blended with white at
    // 0.25 becomes 0.325.
    void blend(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        const float old[3] = {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
        set(x, y, old[0] + (r - old[0]) * a, old[1] + (g - old[1]) * a, old[2] + (b - old[2]) * a);
    }
};

// In-place radix-2 transform. The length must be a power of two, and the result is not scaled;
// `spectrum` does that.
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order. `j` counts with its carry running down from the top
    // bit: for n = 8 it goes 4, 2, 6 as `i` goes 1, 2, 3. Testing i < j swaps each pair once;
    // otherwise a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of `len`, doubling until the whole
    // array is covered. `w` steps round the unit circle, and both halves are read before either is
    // overwritten.
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2 * std::numbers::pi_v<float> / static_cast<float>(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power spectrum in dB of kFft samples of `mono` from `at` (Hann window).
std::vector<float> spectrum(const std::vector<float>& mono, size_t at) {
    std::vector<std::complex<float>> a(kFft);
    for (int i = 0; i < kFft; ++i) {
        // Samples past the end count as silence, so a window may overrun a short sound.
        const size_t k = at + static_cast<size_t>(i);
        const float w = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(i) / kFft);
        a[static_cast<size_t>(i)] = k < mono.size() ? mono[k] * w : 0.0f;
    }
    fft(a);
    std::vector<float> db(kFft / 2);
    // A full-scale sine under this window peaks at kFft / 4, so dividing by its square puts it at
    // about 0 dB. The 1e-12 keeps silence at -120 dB instead of minus infinity. Only the lower
    // half is kept, as real input mirrors it in the upper.
    for (int i = 0; i < kFft / 2; ++i) db[static_cast<size_t>(i)] = 10 * std::log10(std::norm(a[static_cast<size_t>(i)]) / (kFft * kFft / 16.0f) + 1e-12f);
    return db;
}

// Maps 0 to kLowHz and 1 to nyquist with equal ratios between: at 22050 Hz, 0.5 gives about 939
// Hz. It serves the spectrum's x axis as well.
float yToHz(float fraction, float nyquist) { return kLowHz * std::pow(nyquist / kLowHz, fraction); }

void heat(Picture& p, int x, int y, float level) {  // level 0..1: black, blue, red, yellow, white
    const float r = std::clamp(level * 2.2f - 0.5f, 0.0f, 1.0f), g = std::clamp(level * 2.2f - 1.2f, 0.0f, 1.0f);
    // The first term fades blue out from 0.5 to 1, and the second brings it back from 0.75, which
    // turns yellow into white at the top.
    const float b = std::clamp(level * 3.0f, 0.0f, 1.0f) * (1 - std::clamp(level * 2 - 1, 0.0f, 1.0f)) + std::clamp(level * 4 - 3, 0.0f, 1.0f);
    p.set(x, y, r, g, b);
}

// Stacks one waveform per channel, the spectrogram and the spectrum, with the grid blended on last
// so that it shows over them. A mono sound makes a picture 166 + 300 + 6 + 140 = 612 high.
Picture draw(const Sound& s) {
    const int waves = static_cast<int>(s.channels.size());
    const int top = waves * (kWaveHeight + kGap);
    Picture p(kWidth, top + kSpectrogramHeight + kGap + kSpectrumHeight);
    const size_t frames = s.frames();
    const float seconds = static_cast<float>(frames) / static_cast<float>(s.rate);
    const float nyquist = static_cast<float>(s.rate) / 2;
    std::vector<float> mono(frames, 0.0f);
    for (const auto& c : s.channels)
        for (size_t i = 0; i < frames; ++i) mono[i] += c[i] / static_cast<float>(waves);

    for (int w = 0; w < waves; ++w) {  // waveform: min..max per column
        const int y0 = w * (kWaveHeight + kGap), mid = y0 + kWaveHeight / 2;
        for (int x = 0; x < kWidth; ++x) {
            // Each column takes at least one sample, so a sound shorter than the picture is wide
            // still fills it. With 44100 frames, column 0 covers samples 0 to 35.
            const size_t a = frames * static_cast<size_t>(x) / kWidth, b = std::max(a + 1, frames * static_cast<size_t>(x + 1) / kWidth);
            float lo = 0, hi = 0;
            for (size_t i = a; i < b && i < frames; ++i) lo = std::min(lo, s.channels[static_cast<size_t>(w)][i]), hi = std::max(hi, s.channels[static_cast<size_t>(w)][i]);
            for (int y = y0; y < y0 + kWaveHeight; ++y) p.set(x, y, 0.08f, 0.09f, 0.1f);
            // Rows count downwards, so the maximum gives the upper end. Full scale reaches 78 rows
            // from the middle, where the red lines are drawn.
            const int ya = mid - static_cast<int>(hi * (kWaveHeight / 2 - 2)), yb = mid - static_cast<int>(lo * (kWaveHeight / 2 - 2));
            for (int y = ya; y <= yb; ++y) p.set(x, y, 0.35f, 0.9f, 0.45f);
            p.set(x, mid - (kWaveHeight / 2 - 2), 0.8f, 0.2f, 0.2f);
            p.set(x, mid + (kWaveHeight / 2 - 2), 0.8f, 0.2f, 0.2f);
        }
    }

    std::vector<double> total(kFft / 2, 0.0);
    int columns = 0;
    for (int x = 0; x < kWidth; ++x) {  // spectrogram
        const size_t at = frames * static_cast<size_t>(x) / kWidth;
        // Centres the window on the column's sample, so 2000 starts at 1488; near the beginning it
        // starts at 0 instead.
        const auto db = spectrum(mono, at > kFft / 2 ? at - kFft / 2 : 0);
        // Turns dB back into power, because averaging the logarithms would understate loud
        // moments.
        for (size_t i = 0; i < db.size(); ++i) total[i] += std::pow(10.0, db[i] / 10);
        ++columns;
        for (int y = 0; y < kSpectrogramHeight; ++y) {
            const float hz = yToHz(1 - static_cast<float>(y) / kSpectrogramHeight, nyquist);
            const float bin = hz / nyquist * (kFft / 2);
            // The top row is nyquist itself, which works out as bin 512, one past the last, hence
            // the limit.
            const auto i = std::min(static_cast<size_t>(bin), db.size() - 1);
            heat(p, x, top + y, (db[i] + 90) / 90);
        }
    }

    const int sy = top + kSpectrogramHeight + kGap;  // the whole sound's spectrum
    std::vector<float> avg(total.size());
    for (size_t i = 0; i < total.size(); ++i) avg[i] = 10 * static_cast<float>(std::log10(total[i] / columns + 1e-12));
    for (int x = 0; x < kWidth; ++x) {
        const float hz = yToHz(static_cast<float>(x) / kWidth, nyquist);
        const auto i = std::min(static_cast<size_t>(hz / nyquist * (kFft / 2)), avg.size() - 1);
        // Spans -100 to 0 dB over the panel's height, so -50 dB gives a bar of 70 rows; the clamp
        // below holds louder or quieter values to the panel.
        const int level = static_cast<int>((avg[i] + 100) / 100 * kSpectrumHeight);
        for (int y = 0; y < kSpectrumHeight; ++y) p.set(x, sy + y, 0.08f, 0.09f, 0.1f);
        for (int y = kSpectrumHeight - std::clamp(level, 0, kSpectrumHeight); y < kSpectrumHeight; ++y) p.set(x, sy + y, 0.3f, 0.6f, 0.95f);
    }

    const float tick = seconds > 5 ? 1.0f : 0.1f;  // grid
    for (float t = tick; t < seconds; t += tick) {
        const int x = static_cast<int>(t / seconds * kWidth);
        for (int y = 0; y < top + kSpectrogramHeight; ++y) p.blend(x, y, 1, 1, 1, 0.18f);
    }
    for (float hz : {100.0f, 1000.0f, 10000.0f}) {
        if (hz >= nyquist) continue;
        // The inverse of `yToHz`: at 44100 Hz, 1 kHz gives about 0.51, which is column 611.
        const float f = std::log(hz / kLowHz) / std::log(nyquist / kLowHz);
        const int y = top + static_cast<int>((1 - f) * kSpectrogramHeight), x = static_cast<int>(f * kWidth);
        for (int i = 0; i < kWidth; ++i) p.blend(i, y, 1, 1, 1, 0.25f);
        for (int i = 0; i < kSpectrumHeight; ++i) p.blend(x, sy + i, 1, 1, 1, 0.3f);
    }
    return p;
}

// Reads a WAV whose samples follow a 44-byte header, and refuses anything that is not PCM (format
// 1) at 16 bits. A file that can't be opened reads as empty and fails the size test, which comes
// first because the fields after it are indexed directly.
bool readWav(const std::filesystem::path& file, Sound& s) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // WAV numbers are stored low byte first, so they are put together by hand whatever the
    // machine's own order.
    auto u16 = [&](size_t i) { return static_cast<unsigned>(b[i] | b[i + 1] << 8); };
    auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || u16(20) != 1 || u16(34) != 16) return false;
    const unsigned channels = u16(22);
    s.rate = static_cast<int>(u32(24));
    // Takes the smaller of the declared size and the bytes present, so a recording cut short is
    // read up to its last whole frame.
    const size_t frames = std::min<size_t>(u32(40), b.size() - 44) / (2 * channels);
    s.channels.assign(channels, std::vector<float>(frames));
    // Channels are interleaved two bytes at a time: in stereo, the right sample of frame 1 is at
    // 44 + (1 * 2 + 1) * 2 = 50. Dividing by 32768 maps the lowest value to -1.
    for (size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
            s.channels[c][i] = static_cast<float>(static_cast<std::int16_t>(u16(44 + (i * channels + c) * 2))) / 32768.0f;
    return channels > 0;
}

bool save(const Picture& p, const std::filesystem::path& file) {
    return stbi_write_png(file.string().c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--wav") {
        Sound s;
        if (!readWav(argv[2], s)) {
            std::fprintf(stderr, "sound_plot: %s is not a 16-bit PCM WAV file\n", argv[2]);
            return 1;
        }
        return save(draw(s), argv[3]) ? 0 : 1;
    }
    // A leading dash is refused here, so a mistyped option or a `--wav` with the wrong number of
    // arguments does not become a folder name.
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: sound_plot OUT_DIR [DATA_DIR]\n       sound_plot --wav FILE.wav OUT.png\n");
        return 2;
    }
    const std::filesystem::path out = argv[1], data = argc > 2 ? argv[2] : "data";
    std::filesystem::create_directories(out);
    int failures = 0;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(data / "sounds"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the printed list the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        const auto recipe = engine::readSoundRecipeFile(file, file.string(), error);
        if (!recipe) {
            std::fprintf(stderr, "%s\n", error.c_str());
            // A recipe that can't be read is counted and passed over, so the rest are still drawn
            // and the exit status is 1 at the end.
            ++failures;
            continue;
        }
        const auto clip = engine::synthesise(*recipe, file.stem().string());
        Sound s;
        s.rate = clip.sampleRate;
        s.channels.emplace_back();
        for (auto v : clip.samples) s.channels[0].push_back(static_cast<float>(v) / 32768.0f);
        const auto png = out / (file.stem().string() + ".png");
        if (!save(draw(s), png)) ++failures;
        std::printf("%-18s %.2f s  peak %.2f\n", file.stem().string().c_str(), clip.length(), recipe->peak);
    }
    return failures ? 1 : 0;
}
