#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/FieldCodec.h"
#include "platform/audio/AudioClip.h"

namespace engine {

class AudioDevice;
class AudioListener;
class AudioSource;
class Runtime;

enum class AudioOutput {
    Device,    // the machine's sound output; without one, a warning and the game runs silent
    Loopback,  // mixed by us: headless runs and tests, which can read the mix
};

// The runtime's sound: one OpenAL context, a fixed pool of voices shared by every AudioSource,
// the clips uploaded once each, the listener and the master volume. Distance fading and the 2D/3D
// blend are ours; OpenAL pans by direction, resamples for pitch and mixes.
//
// Voices are fixed at creation, so playing allocates nothing. When all are busy a new sound takes
// the voice of the least important one playing (highest `priority` number, the oldest among
// equals) unless that one matters more than the new sound, which is then dropped: a burst of fire
// replaces its own older shots but never a voice line of better priority.
//
// In loopback the mixer renders, once per frame, as many samples as the frame's real time
// covers, so sounds end on the game's own clock; `record` keeps them.
class AudioMixer {
public:
    struct Options {
        AudioOutput output = AudioOutput::Loopback;
        int voices = 32;
        bool renderEachFrame = true;  // loopback: mix the frame's time at its end (tests may mix by hand)
    };

    static constexpr int kSampleRate = 48000;

    // Installs the mixer as a service of `runtime` with its per-frame hook.
    static AudioMixer& install(Runtime& runtime, Options options);
    // The runtime's mixer; a loopback one is installed on first use.
    static AudioMixer& of(Runtime& runtime);

    explicit AudioMixer(Options options);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False when the device output was asked for and none opened: everything plays into a
    // loopback mix nobody hears.
    bool audible() const { return audible_; }
    bool isLoopback() const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int playingVoices() const;

    // The master volume 0..1 and the sound switch; both apply to everything at once.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void setSoundOn(bool on);
    bool soundOn() const { return soundOn_; }

    // Holds every sound where it is while the app is in the background, and lets them go on.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Uploads a clip's samples once; playing an unprepared clip prepares it then.
    void prepare(const AssetRef<AudioClip>& clip);

    // Brings listener and voices up to date with their objects and frees finished voices.
    void update();
    // Loopback: mixes the next size/2 stereo frames into `interleaved`.
    void render(std::span<float> interleaved);
    // Keeps every rendered sample, up to `maxSeconds` of them (reserved now).
    void startRecording(float maxSeconds);
    const std::vector<float>& recording() const { return recording_; }

    // For AudioSource and AudioListener.
    bool play(AudioSource& owner, const AssetRef<AudioClip>& clip, float volumeScale, bool oneShot);
    void stop(const AudioSource& owner);
    bool isPlaying(const AudioSource& owner) const;
    void setListener(AudioListener* listener) { listener_ = listener; }
    AudioListener* listener() const { return listener_; }

private:
    struct Voice {
        unsigned source = 0;
        AudioSource* owner = nullptr;
        AssetRef<AudioClip> clip;
        float volumeScale = 1;
        int priority = 0;
        std::uint64_t started = 0;
        bool oneShot = false;
        bool waiting = false;  // started while paused: plays when the app comes back
    };
    struct Listening;

    int freeVoice(int priority);
    bool voiceSounding(const Voice& voice) const;
    void release(Voice& voice);
    void applyVoice(const Voice& voice, const Listening& listening) const;
    void applyMasterGain() const;
    void renderFrame(float seconds);

    std::unique_ptr<AudioDevice> device_;
    bool audible_ = true;
    bool renderEachFrame_ = true;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, std::pair<unsigned, AssetRef<AudioClip>>> buffers_;
    AudioListener* listener_ = nullptr;
    float masterVolume_ = 1;
    bool soundOn_ = true;
    bool paused_ = false;
    std::uint64_t playCount_ = 0;
    double pendingFrames_ = 0;
    std::vector<float> scratch_;
    std::vector<float> recording_;
    bool recordingOn_ = false;
};

}  // namespace engine
