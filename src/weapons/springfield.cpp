/*
 * Runs a bolt-action rifle whose reload is a timed sequence: an opening clip, one clip per
 * cartridge, then a closing clip. Firing is handed to the shared bolt-action code along with this
 * rifle's cycle handle and its bolt sound and clip.
 */
#include "weapons/springfield.h"

#include "weapons/WeaponFields.h"
#include "weapons/raycastfire.h"

void springfield::fire() { fireBoltAction(cycle_, boltactionSound, boltactionAnim); }

void springfield::reload() {
    if (animating() || !canreload || isreloading) return;
    startRoutine(setreload());
}

engine::Routine springfield::setreload() {
    beginReload();
    // Tested before the loop fills the rifle: only one that starts out empty throws out a casing
    // here.
    if (currentammo == 0) startRoutine(ejectshell(shellejectdelay, shellPos));
    weapon_fx::play(myAudioSource, toReloadSound);
    playAnim(toReloadAnim);
    co_await engine::seconds(lengthOf(toReloadAnim));
    // Both counts are read again for each cartridge, so the reload stops at a full clip or when
    // the reserve runs out.
    while (currentammo < clipSize && ammo > 0) {
        weapon_fx::play(myAudioSource, reloadOnceSound);
        playAnim(reloadOnceAnim);
        // The two waits add up to the whole clip: with 2 s, the cartridge goes in at 0.8 s and the
        // next step begins at 2 s.
        co_await engine::seconds(0.4f * lengthOf(reloadOnceAnim));
        insertCartridge();
        co_await engine::seconds(0.6f * lengthOf(reloadOnceAnim));
    }
    weapon_fx::play(myAudioSource, reloadLastSound);
    playAnim(reloadLastAnim);
    co_await engine::seconds(lengthOf(reloadLastAnim));
    endReload();
}

STEADY_REGISTER(springfield) {
    auto f = weapon_fields::common(r);
    weapon_fields::rays(f);
    f("fireAudioSource", &firearm::fireAudioSource)("spreadNormal", &firearm::spreadNormal)(
        "spreadAim", &firearm::spreadAim)("fireAnim", &firearm::fireAnim)("fireAnimSpeed", &firearm::fireAnimSpeed)(
        "shell", &firearm::shell)("shellPos", &firearm::shellPos)("shellejectdelay", &firearm::shellejectdelay)(
        "muzzlesmoke", &firearm::muzzlesmoke)("muzzle", &firearm::muzzle);
    r.field("boltactionSound", &springfield::boltactionSound)
        .field("toReloadSound", &springfield::toReloadSound)
        .field("reloadOnceSound", &springfield::reloadOnceSound)
        .field("reloadLastSound", &springfield::reloadLastSound)
        .field("boltactionAnim", &springfield::boltactionAnim)
        .field("toReloadAnim", &springfield::toReloadAnim)
        .field("reloadOnceAnim", &springfield::reloadOnceAnim)
        .field("reloadLastAnim", &springfield::reloadLastAnim);
}
