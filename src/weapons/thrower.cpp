/*
 * Spends a grenade from the inventory, starts the throw's sound and clip, and leaves a routine to
 * launch the projectile later.
 */
#include "weapons/thrower.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/weaponselector.h"

void thrower::awake() { myanimation.reset(getComponent<engine::Animation>()); }

void thrower::throwstuff() {
    // The references are looked up on the first throw and kept; a player already set skips the
    // search by name.
    if (!player) player.reset(runtime().find("playerController"));
    if (!inventory && player) inventory.reset(player->getComponent<weaponselector>());
    // A throw still playing turns the request away before a grenade is taken.
    if (myanimation && myanimation->isPlaying()) return;
    if (!inventory || inventory->grenade <= 0) return;
    inventory->grenade -= 1;
    startRoutine(release(ejectdelay));
    weapon_fx::play(myAudioSource, throwSound, {.pitch = 0.9f + 0.1f * random().value()});
    if (myanimation && throwAnim) myanimation->play(throwAnim);
}

engine::Routine thrower::release(float delay) {
    co_await engine::seconds(delay);
    if (!projectile) co_return;
    engine::GameObject& copy =
        runtime().instantiate(projectile->root(), transform().position(), transform().rotation());
    // The force is in the copy's own axes: 200 gives 50 up and 200 forward, so the arc follows the
    // thrower's pitch.
    if (auto* body = copy.getComponent<engine::Rigidbody>()) body->addRelativeForce({0, 0.25f * throwforce, throwforce});
}

STEADY_REGISTER(thrower) {
    r.field("throwforce", &thrower::throwforce)
        .field("ejectdelay", &thrower::ejectdelay)
        .field("projectile", &thrower::projectile)
        .field("throwSound", &thrower::throwSound)
        .field("myAudioSource", &thrower::myAudioSource)
        .field("throwAnim", &thrower::throwAnim)
        .field("player", &thrower::player)
        .method("throwstuff", &thrower::throwstuff);
}
