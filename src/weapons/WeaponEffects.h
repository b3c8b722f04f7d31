#pragma once
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

// The weapon set's sounds and particles, reached through these few calls so the weapon code
// reads as its steps: a clip played on a source, a source asked whether it is silent, one
// particle emitted.
namespace weapon_fx {

// A clip as scene data names it ("sounds/rifle_shot"); none plays nothing.
using SoundClip = engine::AssetRef<engine::AudioClip>;
using SoundSource = engine::Ref<engine::AudioSource>;

struct PlayOptions {
    float pitch = 1;
    float volume = 1;
    bool loop = false;
};

// Makes `clip` the source's clip and plays it from the start.
void play(const SoundSource& source, const SoundClip& clip, PlayOptions options = {});
// Plays `clip` over whatever the source is playing.
void playOneShot(const SoundSource& source, const SoundClip& clip, float volume = 1);
void stop(const SoundSource& source);
bool isPlaying(const SoundSource& source);

// One particle from the emitter on `emitter`.
void emitOne(const engine::ObjectRef& emitter);

}  // namespace weapon_fx
