#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Random;
}

// The weapon set's sounds and particles, reached through these few calls so the weapon code
// reads as its steps: a clip played on a source, a source asked whether it is silent, one
// particle emitted.
namespace weapon_fx {

// A clip as scene data names it ("sounds/rifle_shot"); empty plays nothing.
using SoundClip = std::string;
// The object carrying the audio source.
using SoundSource = engine::ObjectRef;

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
