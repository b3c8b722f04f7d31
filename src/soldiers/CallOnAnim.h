#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

// Receives a character's animation events: the shot clip raises and lowers "FireState", and
// `playViedeo` plays the character's sound.
class CallOnAnim : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> soundClip;
    engine::Ref<engine::Animator> ourAnimator;

    void fire1();
    void fire2();
    void playViedeo();
};
