/*
 * Runs the throw cycle: InIdle schedules CallAnimation after a random delay, CallAnimation sets a
 * random animator trigger, and ThrowBottle passes the release to the BottleThrow on ballScript.
 * The static alreadyCallAnimation is set from the request to the trigger, and requests made in
 * that time are dropped.
 */
#include "props/ReleaseBottle.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "platform/anim/Animator.h"
#include "props/BottleThrow.h"

// A static flag outlives the scene, so it is cleared on waking; a throw still pending when a scene
// ended would otherwise block requests in the next.
void ReleaseBottle::awake() { alreadyCallAnimation = false; }

void ReleaseBottle::start() { anim.reset(getComponent<engine::Animator>()); }

void ReleaseBottle::InIdle() {
    if (alreadyCallAnimation) return;
    alreadyCallAnimation = true;
    invoke("CallAnimation", random().range(NextTimeSpawn.x, NextTimeSpawn.y));
}

void ReleaseBottle::CallAnimation() {
    engine::Log::info("call anim");
    // Cleared before the check for triggers, so that an empty list does not block later requests.
    alreadyCallAnimation = false;
    if (triggers.empty()) {
        engine::Log::error("ReleaseBottle on '" + gameObject().name() + "': no triggers to start a throw");
        return;
    }
    const auto& trigger = triggers[static_cast<size_t>(random().range(0, static_cast<int>(triggers.size())))];
    if (anim) anim->setTrigger(trigger);
}

void ReleaseBottle::ThrowBottle() {
    if (!ballScript) return;
    if (auto* thrower = ballScript->getComponent<BottleThrow>()) thrower->ReleaseTheBottle();
}

STEADY_REGISTER(ReleaseBottle) {
    r.field("ballScript", &ReleaseBottle::ballScript)
        .field("NextTimeSpawn", &ReleaseBottle::NextTimeSpawn)
        .field("triggers", &ReleaseBottle::triggers)
        .field("anim", &ReleaseBottle::anim)
        .method("InIdle", &ReleaseBottle::InIdle)
        .method("ThrowBottle", &ReleaseBottle::ThrowBottle)
        .method("CallAnimation", &ReleaseBottle::CallAnimation);
}
