/*
 * Claims the mixer's single listener slot when enabled and gives it up when disabled or destroyed,
 * but only while still holding it, so a listener enabled later keeps the slot.
 */
#include "platform/audio/AudioListener.h"

#include "engine/Registration.h"
#include "platform/audio/AudioMixer.h"

namespace engine {

AudioListener::~AudioListener() {
    if (mixer_ && mixer_->listener() == this) mixer_->setListener(nullptr);
}

void AudioListener::onEnable() {
    mixer_ = &AudioMixer::of(runtime());
    mixer_->setListener(this);
}

void AudioListener::onDisable() {
    if (mixer_ && mixer_->listener() == this) mixer_->setListener(nullptr);
}

void AudioListener::onApplicationPause(bool paused) { AudioMixer::of(runtime()).setPaused(paused); }

STEADY_REGISTER(AudioListener) { (void)r; }

}  // namespace engine
