/*
 * Wraps audio and particle calls so that a missing source, clip or emitter is skipped quietly and
 * callers need no checks.
 */
#include "weapons/WeaponEffects.h"

#include "engine/GameObject.h"
#include "platform/fx/ParticleSystem.h"

namespace weapon_fx {

void play(const SoundSource& source, const SoundClip& clip, PlayOptions options) {
    if (!source || !clip) return;
    // Every setting is written on each call, so a loop or pitch from an earlier sound does not
    // carry over.
    source->clip = clip;
    source->pitch = options.pitch;
    source->volume = options.volume;
    source->loop = options.loop;
    source->Play();
}

void playOneShot(const SoundSource& source, const SoundClip& clip, float volume) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

void stop(const SoundSource& source) {
    if (source) source->Stop();
}

// A missing source counts as silent.
bool isPlaying(const SoundSource& source) { return source && source->isPlaying(); }

void emitOne(const engine::ObjectRef& emitter) {
    if (!emitter) return;
    if (auto* particles = emitter->getComponent<engine::ParticleSystem>()) particles->emit(1);
}

}  // namespace weapon_fx
