#pragma once
#include <memory>
#include <span>

namespace engine {

// One OpenAL device with its context: the machine's sound output, or OpenAL Soft's loopback
// device, which mixes only when asked and hands the samples to us (tests, headless runs, and a
// machine without sound). Every mixer call makes its own context current first, so several
// runtimes may each hold one.
class AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;  // the loopback mix is interleaved stereo float

    // nullptr when no output device opens (or, for loopback, when OpenAL lacks it).
    static std::unique_ptr<AudioDevice> openOutput(int monoSources);
    static std::unique_ptr<AudioDevice> openLoopback(int monoSources);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isLoopback() const { return loopback_; }
    void makeCurrent() const;
    // Loopback only: mixes the next frames into `interleaved` (size / 2 frames).
    void render(std::span<float> interleaved) const;

    struct Handles;  // the OpenAL handles, kept out of this header

private:
    AudioDevice(std::unique_ptr<Handles> handles, bool loopback);
    std::unique_ptr<Handles> handles_;
    bool loopback_;
};

}  // namespace engine
