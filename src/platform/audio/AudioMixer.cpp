/*
 * Plays sounds through a fixed set of OpenAL sources, each wrapped in a voice that is busy while
 * it has an owner. play uploads the clip if needed, picks a voice and sets its position, gain and
 * pitch before starting it. Each frame the Render hook runs update, which frees finished voices
 * and follows moving objects, and then renderFrame, which advances a loopback mix. The private
 * helpers that touch sources expect the mixer's context to be current already, so the public
 * methods see to that first.
 */
#include "platform/audio/AudioMixer.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace engine {

// Where the listener stands, taken once per update.
struct AudioMixer::Listening {
    // The defaults, the origin and the identity rotation, serve when no listener is set.
    Vec3 position{0};
    Quat toLocal{1, 0, 0, 0};
};

namespace {

constexpr float kMaxFrameSeconds = 1.0f / 3.0f;  // the runtime clamps longer frames too
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

AudioMixer& AudioMixer::install(Runtime& runtime, Options options) {
    AudioMixer& mixer = runtime.services().emplace<AudioMixer>(options);
    runtime.addHook(FramePhase::Render, [&mixer, &runtime] {
        // Updating first lets the samples mixed for this frame use this frame's positions.
        // Unscaled time keeps the sound at normal speed when game time is slowed or stopped.
        mixer.update();
        mixer.renderFrame(runtime.time().unscaledDeltaTime());
    });
    return mixer;
}

AudioMixer& AudioMixer::of(Runtime& runtime) {
    if (auto* mixer = runtime.services().find<AudioMixer>()) return *mixer;
    return install(runtime, Options{});
}

AudioMixer::AudioMixer(Options options) : renderEachFrame_(options.renderEachFrame) {
    // At least one voice exists even when the options ask for zero or fewer.
    const int voices = std::clamp(options.voices, 1, 255);
    if (options.output == AudioOutput::Device) {
        device_ = AudioDevice::openOutput(voices);
        if (!device_) {
            Log::warning("Audio: no sound device could be opened; the game runs silent");
            audible_ = false;
        }
    }
    // Also reached after a failed device output. With per-frame rendering on, the unheard mix
    // still moves sounds forward, so they finish and free their voices.
    if (!device_) device_ = AudioDevice::openLoopback(voices);
    if (!device_) throw std::runtime_error("Audio: OpenAL has no loopback device");
    device_->makeCurrent();
    voices_.resize(static_cast<size_t>(voices));
    for (Voice& voice : voices_) {
        alGenSources(1, &voice.source);
        // Positions are given relative to the listener, so OpenAL's own listener stays at its
        // default place and only its gain is changed.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // Room for the longest frame renderFrame accepts, about 16000 stereo frames, so rendering need
    // not allocate.
    scratch_.resize(static_cast<size_t>(std::ceil(kMaxFrameSeconds * kSampleRate) + 1) * AudioDevice::kChannels);
    applyMasterGain();
}

AudioMixer::~AudioMixer() {
    device_->makeCurrent();
    for (Voice& voice : voices_) {
        // Buffers still attached to a source cannot be deleted, so each source is stopped and
        // emptied before the buffers go.
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.first);
}

bool AudioMixer::isLoopback() const { return device_->isLoopback(); }

int AudioMixer::playingVoices() const {
    device_->makeCurrent();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return voiceSounding(v); }));
}

void AudioMixer::setMasterVolume(float volume) {
    // A NaN or infinite volume becomes full volume; other values are held within 0..1.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (clamped == masterVolume_) return;
    masterVolume_ = clamped;
    applyMasterGain();
}

void AudioMixer::setSoundOn(bool on) {
    if (on == soundOn_) return;
    soundOn_ = on;
    applyMasterGain();
}

void AudioMixer::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    device_->makeCurrent();
    for (Voice& voice : voices_) {
        if (!voice.owner) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(voice.source);
        // A voice started during the pause was never played, so its OpenAL state is not AL_PAUSED;
        // the waiting flag is what gets it started here.
        if (!paused && (state == AL_PAUSED || voice.waiting)) alSourcePlay(voice.source);
        voice.waiting = false;
    }
}

void AudioMixer::applyMasterGain() const {
    device_->makeCurrent();
    alListenerf(AL_GAIN, soundOn_ ? masterVolume_ : 0.0f);
}

void AudioMixer::prepare(const AssetRef<AudioClip>& clip) {
    // Clips are recognised by address, not by name or content. OpenAL copies the samples, so
    // changing them after the upload is not heard.
    if (!clip || buffers_.count(clip.get())) return;
    device_->makeCurrent();
    unsigned buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
    buffers_.emplace(clip.get(), std::make_pair(buffer, clip));
}

bool AudioMixer::voiceSounding(const Voice& voice) const {
    if (!voice.owner) return false;
    // A waiting voice has not started in OpenAL yet; without this check it would look finished and
    // be freed during the pause.
    if (voice.waiting) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void AudioMixer::release(Voice& voice) {
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.owner = nullptr;
    voice.clip.reset();
    voice.waiting = false;
}

int AudioMixer::freeVoice(int priority) {
    int victim = -1;
    for (int i = 0; i < voiceCount(); ++i) {
        Voice& voice = voices_[static_cast<size_t>(i)];
        // The first idle voice ends the search, and a finished one that update has not yet freed
        // is cleared here.
        if (!voiceSounding(voice)) {
            if (voice.owner) release(voice);
            return i;
        }
        if (victim < 0) {
            victim = i;
            continue;
        }
        const Voice& worst = voices_[static_cast<size_t>(victim)];
        if (voice.priority > worst.priority || (voice.priority == worst.priority && voice.started < worst.started))
            victim = i;
    }
    // A higher number matters less. If the victim has priority 100, a new sound of 128 is dropped,
    // while one of 100 or 50 takes the voice.
    if (victim < 0 || voices_[static_cast<size_t>(victim)].priority < priority) return -1;
    release(voices_[static_cast<size_t>(victim)]);
    return victim;
}

bool AudioMixer::play(AudioSource& owner, const AssetRef<AudioClip>& clip, float volumeScale, bool oneShot) {
    if (!clip || clip->samples.empty()) return false;
    prepare(clip);
    device_->makeCurrent();
    int index = -1;
    // One-shots skip this search, so shots from one source can overlap.
    if (!oneShot) {
        // Play restarts the source's own voice rather than taking another.
        for (int i = 0; i < voiceCount() && index < 0; ++i) {
            Voice& voice = voices_[static_cast<size_t>(i)];
            if (voice.owner == &owner && !voice.oneShot) {
                release(voice);
                index = i;
            }
        }
    }
    if (index < 0) index = freeVoice(owner.priority);
    if (index < 0) return false;
    Voice& voice = voices_[static_cast<size_t>(index)];
    // The owner is a plain pointer that update reads every frame, so a source must call stop
    // before it goes away.
    voice.owner = &owner;
    voice.clip = clip;
    voice.volumeScale = volumeScale;
    voice.priority = owner.priority;
    // A growing play number stands for age: the smaller one is the older sound when freeVoice
    // breaks a tie.
    voice.started = ++playCount_;
    voice.oneShot = oneShot;
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffers_.at(clip.get()).first));
    alSourcei(voice.source, AL_LOOPING, !oneShot && owner.loop ? AL_TRUE : AL_FALSE);
    Listening listening;
    if (listener_) {
        listening.position = listener_->transform().position();
        listening.toLocal = glm::inverse(listener_->transform().rotation());
    }
    // Applied before the start, or the first samples could be heard with the settings of the
    // voice's previous user.
    applyVoice(voice, listening);
    voice.waiting = paused_;
    if (!paused_) alSourcePlay(voice.source);
    return true;
}

void AudioMixer::stop(const AudioSource& owner) {
    device_->makeCurrent();
    // One source may hold several voices, its own and any one-shots, and all of them are released.
    for (Voice& voice : voices_)
        if (voice.owner == &owner) release(voice);
}

bool AudioMixer::isPlaying(const AudioSource& owner) const {
    device_->makeCurrent();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == &owner && voiceSounding(v); });
}

void AudioMixer::applyVoice(const Voice& voice, const Listening& listening) const {
    const AudioSource& source = *voice.owner;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    // The source as the listener sees it: engine +Z forward is OpenAL's -Z.
    const Vec3 local = listening.toLocal * (source.transform().position() - listening.position);
    const float distance = glm::length(local);
    const Vec3 front(0, 0, -1);
    // A source 5 units straight ahead has local (0, 0, 5) and becomes (0, 0, -1). Very close to
    // the listener the direction is undefined, so front is used.
    const Vec3 direction = distance > 1e-4f ? Vec3(local.x, local.y, -local.z) / distance : front;
    Vec3 placed = front * (1 - blend) + direction * blend;
    // At blend 0.5 a source directly behind cancels out against front and leaves no direction to
    // pan by, so the true direction is used.
    if (glm::length(placed) < 1e-3f) placed = direction;
    const float fade = rolloffGain(source.rolloffMode, distance, source.minDistance, source.maxDistance);
    // Only the 3D share fades with distance: at blend 0.5 and fade 0.2 the factor is 0.5 + 0.1 =
    // 0.6, and at blend 0 distance has no effect.
    const float gain = source.mute ? 0.0f : std::max(source.volume, 0.0f) * voice.volumeScale * (1 - blend + blend * fade);
    const float pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, kMinPitch, kMaxPitch) : 1.0f;
    alSource3f(voice.source, AL_POSITION, placed.x, placed.y, placed.z);
    alSourcef(voice.source, AL_GAIN, std::isfinite(gain) ? gain : 0.0f);
    alSourcef(voice.source, AL_PITCH, pitch);
    // Lets a change to loop take effect while the sound plays; one-shots stay unlooped as play set
    // them.
    if (!voice.oneShot) alSourcei(voice.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
}

void AudioMixer::update() {
    device_->makeCurrent();
    Listening listening;
    if (listener_) {
        listening.position = listener_->transform().position();
        listening.toLocal = glm::inverse(listener_->transform().rotation());
    }
    for (Voice& voice : voices_) {
        if (!voice.owner) continue;
        if (!voiceSounding(voice)) {
            // Freeing clears the owner, which applyVoice needs, so a finished voice goes no
            // further.
            release(voice);
            continue;
        }
        applyVoice(voice, listening);
    }
}

void AudioMixer::render(std::span<float> interleaved) {
    device_->render(interleaved);
    if (!recordingOn_) return;
    // Only the reserved room is filled, so recording does not reallocate; once it is full, later
    // samples are still mixed but not kept.
    const size_t room = recording_.capacity() - recording_.size();
    const size_t kept = std::min(room, interleaved.size());
    recording_.insert(recording_.end(), interleaved.begin(), interleaved.begin() + static_cast<std::ptrdiff_t>(kept));
}

void AudioMixer::renderFrame(float seconds) {
    if (!renderEachFrame_ || !device_->isLoopback()) return;
    pendingFrames_ += std::clamp(seconds, 0.0f, kMaxFrameSeconds) * kSampleRate;
    const auto frames = static_cast<size_t>(pendingFrames_);
    // The fraction of a frame is carried over so rounding does not build up: 0.0101 s is 484.8
    // frames, so 484 are mixed now and the next equal step gives 485.
    pendingFrames_ -= static_cast<double>(frames);
    render(std::span<float>(scratch_.data(), std::min(frames * AudioDevice::kChannels, scratch_.size())));
}

void AudioMixer::startRecording(float maxSeconds) {
    recording_.clear();
    recording_.reserve(static_cast<size_t>(std::max(maxSeconds, 0.0f) * kSampleRate) * AudioDevice::kChannels);
    recordingOn_ = true;
}

}  // namespace engine
