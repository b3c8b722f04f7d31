#include "soldiers/CallOnAnim.h"

#include "engine/Registration.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

void CallOnAnim::fire1() {
    if (engine::Animator* a = ourAnimator.get()) a->setInteger("FireState", 1);
}

void CallOnAnim::fire2() {
    if (engine::Animator* a = ourAnimator.get()) a->setInteger("FireState", 0);
}

void CallOnAnim::playViedeo() {
    if (engine::AudioSource* s = soundClip.get()) s->Play();
}

STEADY_REGISTER(CallOnAnim) {
    r.field("soundClip", &CallOnAnim::soundClip)
        .field("ourAnimator", &CallOnAnim::ourAnimator)
        .method("fire1", &CallOnAnim::fire1)
        .method("fire2", &CallOnAnim::fire2)
        .method("playViedeo", &CallOnAnim::playViedeo);
}
