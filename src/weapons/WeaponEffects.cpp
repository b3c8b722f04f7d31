#include "weapons/WeaponEffects.h"

#include "engine/GameObject.h"
#include "platform/fx/ParticleSystem.h"

namespace weapon_fx {

void play(const SoundSource&, const SoundClip&, PlayOptions) {}

void playOneShot(const SoundSource&, const SoundClip&, float) {}

void stop(const SoundSource&) {}

bool isPlaying(const SoundSource&) { return false; }

void emitOne(const engine::ObjectRef& emitter) {
    if (!emitter) return;
    if (auto* particles = emitter->getComponent<engine::ParticleSystem>()) particles->emit(1);
}

}  // namespace weapon_fx
