/*
 * Fires and reloads a pump shotgun through two timed routines. setfire shoots, then pumps out the
 * casing unless that was the last round; in that case the casing stays until setreload, told that
 * the gun is empty, ejects it in its closing step. cycle_ marks the shot and pump as running so
 * that fire refuses a new shot, and handshell is shown while a cartridge is on its way in.
 */
#include "weapons/trenchgun.h"

#include "engine/GameObject.h"
#include "weapons/WeaponFields.h"
#include "weapons/raycastfire.h"

void trenchgun::readyExtras() {
    if (handshell) handshell->setActive(false);
}

// No shot while the pump routine runs, as with the rifles' bolt.
void trenchgun::fire() {
    if (animating() || isRunning(cycle_)) return;
    kickBack(-0.05f, -0.01f);
    kickView();
    cycle_ = startRoutine(setfire());
}

engine::Routine trenchgun::setfire() {
    // Taken before the shot lowers the count: with 2 rounds the gun pumps, with 1 it returns after
    // the fire clip and leaves the chamber unpumped.
    const int before = currentammo;
    startRoutine(flashthemuzzle(muzzle, muzzlesmoke));
    if (weaponfirer) weaponfirer->fire();
    playShot(fireAudioSource, 0.1f);
    playAnim(fireAnim);
    currentammo -= 1;
    co_await engine::seconds(lengthOf(fireAnim));
    if (before <= 1) co_return;
    weapon_fx::play(myAudioSource, pumpSound);
    playAnim(pumpAnim);
    startRoutine(ejectshell(shellejectdelay, shellPos));
    co_await engine::seconds(lengthOf(pumpAnim));
}

void trenchgun::reload() {
    if (animating() || !canreload || isreloading) return;
    // Emptiness is settled here, because the loop fills the gun before the closing step needs to
    // know.
    startRoutine(setreload(currentammo == 0));
}

// From empty the cartridge goes in a little later in its clip (0.4 against 0.3 of its length),
// and the closing step ejects the casing left in the chamber.
engine::Routine trenchgun::setreload(bool fromEmpty) {
    // Each pair adds up to 1, so a clip of 1 s inserts at 0.4 s or 0.3 s and still ends at 1 s.
    const float f1 = fromEmpty ? 0.4f : 0.3f;
    const float f2 = fromEmpty ? 0.6f : 0.7f;
    beginReload();
    playAnim(toreloadAnim);
    co_await engine::seconds(lengthOf(toreloadAnim));
    while (currentammo < clipSize && ammo > 0) {
        playAnim(reloadonceAnim);
        weapon_fx::play(myAudioSource, reloadonceSound);
        if (handshell) handshell->setActive(true);
        co_await engine::seconds(f1 * lengthOf(reloadonceAnim));
        // Hidden as the cartridge is counted in, and shown again if the loop goes round.
        if (handshell) handshell->setActive(false);
        insertCartridge();
        co_await engine::seconds(f2 * lengthOf(reloadonceAnim));
    }
    if (fromEmpty) {
        weapon_fx::play(myAudioSource, reloadlast2Sound);
        playAnim(reloadlast2Anim);
        startRoutine(ejectshell(shellejectdelay + 0.1f, shellPos));
        co_await engine::seconds(lengthOf(reloadlast2Anim));
    } else {
        playAnim(reloadlastAnim);
        co_await engine::seconds(lengthOf(reloadlastAnim));
    }
    endReload();
}

STEADY_REGISTER(trenchgun) {
    auto f = weapon_fields::common(r);
    weapon_fields::rays(f);
    f("fireAudioSource", &firearm::fireAudioSource)("spreadNormal", &firearm::spreadNormal)(
        "spreadAim", &firearm::spreadAim)("fireAnim", &firearm::fireAnim)("shell", &firearm::shell)(
        "shellPos", &firearm::shellPos)("shellejectdelay", &firearm::shellejectdelay)(
        "muzzlesmoke", &firearm::muzzlesmoke)("muzzle", &firearm::muzzle);
    r.field("pumpSound", &trenchgun::pumpSound)
        .field("reloadonceSound", &trenchgun::reloadonceSound)
        .field("reloadlast2Sound", &trenchgun::reloadlast2Sound)
        .field("toreloadAnim", &trenchgun::toreloadAnim)
        .field("reloadonceAnim", &trenchgun::reloadonceAnim)
        .field("reloadlastAnim", &trenchgun::reloadlastAnim)
        .field("reloadlast2Anim", &trenchgun::reloadlast2Anim)
        .field("pumpAnim", &trenchgun::pumpAnim)
        .field("handshell", &trenchgun::handshell);
}
