/*
 * Breaks a prop once, after a shot, a landing on the ground or a delay, and reports it to the
 * level. These ways meet in Crushing, whose argument tells a player's hit from the rest: a hit
 * counts as a destroyed target, the others only lead to the completion check. The item listed in
 * awake is unlisted at the end of the break. A landing also lowers the level's throwerBottles,
 * which can fail the level.
 */
#include "props/destruction.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "level/LevelsController.h"
#include "platform/anim/Animator.h"
#include "platform/kit/ShotReceivers.h"
#include "platform/physics/PhysicsTypes.h"
#include "props/PropBreak.h"

void destruction::awake() {
    prop_break::listItem(itemsId);
    if (AutoDestroy) startRoutine(breakLater());
    prop_break::tunePitch(gameObject(), 0.7f, 1.1f, random());
    prop_break::show(HidingObjs, true);
}

engine::Routine destruction::breakLater() {
    co_await engine::seconds(AutoDestTime);
    Crushing(false);
}

void destruction::onCollisionEnter(const engine::Collision& collision) {
    // A broken prop has no collider left; contacts still queued from its last step change nothing.
    if (broken_ || !collision.compareTag("Ground")) return;
    // The break comes first: it sets broken_, so further ground contacts return early and one
    // landing lowers the bottle count once.
    Crushing(false);
    LevelsController* level = LevelsController::instence.get();
    if (!level) return;
    --level->throwerBottles;
    // With 1 bottle left, the landing of a thrower's bottle brings the count to 0 and fails the
    // level; with 2 left, play goes on.
    if (level->throwerBottles <= 0 && isThrowerBottle) level->LevelFaild("Bottle Fell on the Ground");
}

void destruction::Crushing(bool isHitByPlayer) {
    // A second break (a shot and a landing in one step, or the automatic break after a shot)
    // would take the prop out of the item list twice.
    if (broken_) return;
    broken_ = true;
    // The animator belongs to the thrower and is set by BottleThrow at the pick-up; without one
    // the bottle breaks with no reaction.
    if (isThrowerBottle && thowerAnimator) thowerAnimator->setTrigger(isHitByPlayer ? "rude" : "victory");
    prop_break::show(HidingObjs, false);
    if (FX) FX->setActive(true);
    prop_break::playSound(gameObject());
    // Leaves the audio source alone, so the sound started above can play on after the prop has
    // vanished.
    prop_break::shutDown(gameObject());
    if (gameObject().compareTag("NeverHit")) {
        engine::Log::info("It Comes in NeverHit");
        if (LevelsController* level = LevelsController::instence.get())
            level->LevelFaild("You hit the " + gameObject().name());
    }
    // countTarget ends in the same completion check, so either branch checks the level exactly
    // once.
    if (isHitByPlayer)
        prop_break::countTarget();
    else
        prop_break::checkLevel();
    prop_break::scatter(Chunks, ExplosionForce, ChunksRotation, random());
    // The delay comes from removalDelay; the registered `time` field plays no part in it.
    if (DestroyAftertime) runtime().destroy(gameObject(), removalDelay);
    prop_break::unlistItem(itemsId);
}

namespace {

// Returns false when the target carries no such prop, so the caller can tell that nothing was
// broken.
bool breakProp(engine::GameObject& target) {
    auto* prop = target.getComponent<destruction>();
    if (!prop) return false;
    prop->Crushing(true);
    return true;
}

[[maybe_unused]] const bool hooked = engine::kit::ShotReceivers::add(engine::kit::ShotReceiver::Prop, &breakProp);

}  // namespace

STEADY_REGISTER(destruction) {
    r.field("isThrowerBottle", &destruction::isThrowerBottle)
        .field("thowerAnimator", &destruction::thowerAnimator)
        .field("Chunks", &destruction::Chunks)
        .field("HidingObjs", &destruction::HidingObjs)
        .field("Health", &destruction::Health)
        .field("ExplosionForce", &destruction::ExplosionForce)
        .field("ChunksRotation", &destruction::ChunksRotation)
        .field("strength", &destruction::strength)
        .field("BreakByClick", &destruction::BreakByClick)
        .field("DestroyAftertime", &destruction::DestroyAftertime)
        .field("time", &destruction::time)
        .field("FX", &destruction::FX)
        .field("AutoDestroy", &destruction::AutoDestroy)
        .field("AutoDestTime", &destruction::AutoDestTime)
        .field("itemsId", &destruction::itemsId)
        .field("isManThrwoing", &destruction::isManThrwoing)
        .method("Crushing", &destruction::Crushing);
}
