/*
 * Forwards the playback requests of one source to the runtime's mixer, passing the source itself
 * so that later stops and queries can find its sounds. The mixer pointer is looked up on first
 * need and then kept. Until then there is nothing to stop, and the source reports that it isn't
 * playing.
 */
#include "platform/audio/AudioSource.h"

#include "engine/Registration.h"
#include "platform/audio/AudioMixer.h"

namespace engine {

AudioSource::~AudioSource() {
    // Uses the kept pointer and not mixer(), so destruction never triggers a lookup. A mixer that
    // has been used must still exist here.
    if (mixer_) mixer_->stop(*this);
}

AudioMixer& AudioSource::mixer() {
    if (!mixer_) mixer_ = &AudioMixer::of(runtime());
    return *mixer_;
}

void AudioSource::awake() {
    if (clip) mixer().prepare(clip);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
    if (mixer_) mixer_->stop(*this);
}

void AudioSource::Play() {
    if (clip) mixer().play(*this, clip, 1, false);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    if (oneShot) mixer().play(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
    if (mixer_) mixer_->stop(*this);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->isPlaying(*this); }

STEADY_REGISTER(AudioSource) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("priority", &AudioSource::priority)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

}  // namespace engine
