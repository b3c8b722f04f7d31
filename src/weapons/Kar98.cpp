/*
 * Runs two kinds of reload on timers taken from clip lengths. `reload` starts two routines side by
 * side: `setreload` moves the ammunition, and `deactivateShell` hides and shows the cartridge
 * model. Firing is handed to the shared bolt-action step, with `cycle_` as its routine handle.
 */
#include "weapons/Kar98.h"

#include "engine/GameObject.h"
#include "weapons/WeaponFields.h"
#include "weapons/raycastfire.h"

void Kar98::readyExtras() {
    // `deactivateShell` switches this object off for a while, so getting ready turns it on again.
    if (clipShell) clipShell->setActive(true);
}

void Kar98::fire() { fireBoltAction(cycle_, boltactionSound, boltactionAnim); }

void Kar98::reload() {
    if (animating() || !canreload || isreloading) return;
    // The length of `reloadAnim` also times the shell when cartridges go in singly: a 3 second
    // clip hides it for 0.9 seconds.
    const float waitTime = lengthOf(reloadAnim);
    startRoutine(setreload(waitTime));
    startRoutine(deactivateShell(0.3f * waitTime));
}

engine::Routine Kar98::deactivateShell(float waitTime) {
    if (clipShell) clipShell->setActive(false);
    co_await engine::seconds(waitTime);
    if (clipShell) clipShell->setActive(true);
}

engine::Routine Kar98::setreload(float waitTime) {
    beginReload();
    if (currentammo >= 1) {
        weapon_fx::play(myAudioSource, toReloadSound);
        playAnim(toReloadAnim);
        co_await engine::seconds(lengthOf(toReloadAnim));
        while (ammo > 0) {
            // With a `clipSize` of 5, the cartridge inserted at 4 is the last and gets the closing
            // clip. The equality test needs a magazine that is not yet full on entry. If the
            // reserve runs out sooner, the loop ends without the closing clip.
            const bool last = currentammo == clipSize - 1;
            const Clip& clip = last ? reloadLastAnim : reloadOnceAnim;
            weapon_fx::play(myAudioSource, last ? reloadLastSound : reloadOnceSound);
            playAnim(clip);
            // The cartridge counts 40% into the clip, and the other 60% plays out before the next
            // one starts.
            co_await engine::seconds(0.4f * lengthOf(clip));
            insertCartridge();
            co_await engine::seconds(0.6f * lengthOf(clip));
            if (last) break;
        }
    } else {
        weapon_fx::play(myAudioSource, reloadSound);
        playAnim(reloadAnim);
        startRoutine(ejectshell(shellejectdelay, shellPos));
        // The magazine fills halfway through, so ammunition and animation change together.
        co_await engine::seconds(0.5f * waitTime);
        refillMagazine();
        co_await engine::seconds(0.5f * waitTime);
    }
    // Both branches must arrive here to close what `beginReload` opened.
    endReload();
}

STEADY_REGISTER(Kar98) {
    auto f = weapon_fields::common(r);
    weapon_fields::rays(f);
    // These are `firearm` members too, but ones that `common` and `rays` do not register.
    f("fireAudioSource", &firearm::fireAudioSource)("reloadSound", &firearm::reloadSound)(
        "spreadNormal", &firearm::spreadNormal)("spreadAim", &firearm::spreadAim)("fireAnim", &firearm::fireAnim)(
        "fireAnimSpeed", &firearm::fireAnimSpeed)("reloadAnim", &firearm::reloadAnim)("shell", &firearm::shell)(
        "shellPos", &firearm::shellPos)("shellejectdelay", &firearm::shellejectdelay)(
        "muzzlesmoke", &firearm::muzzlesmoke)("muzzle", &firearm::muzzle);
    r.field("boltactionSound", &Kar98::boltactionSound)
        .field("toReloadSound", &Kar98::toReloadSound)
        .field("reloadOnceSound", &Kar98::reloadOnceSound)
        .field("reloadLastSound", &Kar98::reloadLastSound)
        .field("boltactionAnim", &Kar98::boltactionAnim)
        .field("toReloadAnim", &Kar98::toReloadAnim)
        .field("reloadOnceAnim", &Kar98::reloadOnceAnim)
        .field("reloadLastAnim", &Kar98::reloadLastAnim)
        .field("clipShell", &Kar98::clipShell);
}
