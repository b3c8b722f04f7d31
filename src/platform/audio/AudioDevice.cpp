/*
 * Opens OpenAL through two factory functions that return null on failure, one for a real output
 * and one for a loopback device. Both pass the opened device to makeContext, which closes it again
 * if no context can be made, so a finished AudioDevice holds both handles. The constructor makes
 * the context current before setting its state. OpenAL source and buffer calls act on whichever
 * context is current, so callers run makeCurrent first.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

struct AudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

namespace {

// Takes over the device: on failure it is closed here, so a caller that gets null has nothing left
// to clean up. The attribute list must end with a 0.
std::unique_ptr<AudioDevice::Handles> makeContext(ALCdevice* device, const ALCint* attributes) {
    auto handles = std::make_unique<AudioDevice::Handles>();
    handles->device = device;
    handles->context = alcCreateContext(device, attributes);
    if (!handles->context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return handles;
}

// Opening the default output on a machine without sound makes ALSA and OpenAL print a page of
// errors to stderr; the mixer says it once in our own words instead. Start-up only, before any
// other thread runs.
ALCdevice* openQuietly() {
    // Text already buffered goes to the real stderr before the descriptor is swapped.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    // Redirects only when both descriptors are valid; otherwise the open goes ahead with its
    // messages visible, as stderr could not be put back.
    if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && sink >= 0) dup2(saved, STDERR_FILENO);
    if (sink >= 0) close(sink);
    if (saved >= 0) close(saved);
    return device;
}

}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, bool loopback)
    : handles_(std::move(handles)), loopback_(loopback) {
    makeCurrent();
    // Distance and panning are worked out by the mixer; OpenAL only pans by direction.
    alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
    // A context has to be released before it is destroyed, and destroyed before its device can
    // close. Another mixer's current context is left alone.
    if (alcGetCurrentContext() == handles_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(handles_->context);
    alcCloseDevice(handles_->device);
}

std::unique_ptr<AudioDevice> AudioDevice::openOutput(int monoSources) {
    ALCdevice* device = openQuietly();
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_MONO_SOURCES, monoSources, 0};
    auto handles = makeContext(device, attributes);
    if (!handles) return nullptr;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles), false));
}

std::unique_ptr<AudioDevice> AudioDevice::openLoopback(int monoSources) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !render) return nullptr;
    ALCdevice* device = openLoop(nullptr);
    if (!device) return nullptr;
    // A loopback context must be told its output format, as no hardware supplies one. Stereo float
    // at kSampleRate matches what render hands over.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_MONO_SOURCES, monoSources, 0};
    auto handles = makeContext(device, attributes);
    if (!handles) return nullptr;
    handles->renderSamples = render;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles), true));
}

void AudioDevice::makeCurrent() const {
    if (alcGetCurrentContext() != handles_->context) alcMakeContextCurrent(handles_->context);
}

void AudioDevice::render(std::span<float> interleaved) const {
    if (!loopback_ || interleaved.empty()) return;
    makeCurrent();
    // OpenAL counts frames, not floats: a span of 1600 floats asks for 800 stereo frames.
    handles_->renderSamples(handles_->device, interleaved.data(), static_cast<ALCsizei>(interleaved.size() / kChannels));
}

}  // namespace engine
