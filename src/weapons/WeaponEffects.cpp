#include "weapons/WeaponEffects.h"

#include "engine/GameObject.h"

namespace weapon_fx {

void play(const SoundSource&, const SoundClip&, PlayOptions) {}

void playOneShot(const SoundSource&, const SoundClip&, float) {}

void stop(const SoundSource&) {}

bool isPlaying(const SoundSource&) { return false; }

void emitOne(const engine::ObjectRef&) {}

}  // namespace weapon_fx
