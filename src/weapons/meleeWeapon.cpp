/*
 * Turns the "melee" message that firearm::setMelee() broadcasts into a strike: sound and clip
 * start at once, while a routine delays the ray. awake() looks up the animation and the resolver
 * beforehand; without either, that part of the strike is left out.
 */
#include "weapons/meleeWeapon.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "platform/anim/Animation.h"
#include "weapons/raycastfire.h"

void meleeWeapon::awake() {
    myanimation.reset(getComponent<engine::Animation>());
    if (rayfirer) weaponfirer.reset(rayfirer->getComponent<raycastfire>());
}

void meleeWeapon::melee() {
    // A clip still playing swallows the call, so neither the sound nor the ray is doubled.
    if (myanimation && myanimation->isPlaying()) return;
    weapon_fx::play(myAudioSource, attackSound, {.pitch = 0.9f + 0.1f * random().value()});
    if (myanimation && attackAnim) myanimation->play(attackAnim);
    startRoutine(strike());
}

engine::Routine meleeWeapon::strike() {
    co_await engine::seconds(firedelay);
    if (weaponfirer) weaponfirer->fireMelee();
}

STEADY_REGISTER(meleeWeapon) {
    r.field("attackSound", &meleeWeapon::attackSound)
        .field("myAudioSource", &meleeWeapon::myAudioSource)
        .field("attackAnim", &meleeWeapon::attackAnim)
        .field("rayfirer", &meleeWeapon::rayfirer)
        .field("firedelay", &meleeWeapon::firedelay)
        .method("melee", &meleeWeapon::melee);
}
