/*
 * Fires two pistols in turn from one shared magazine. fire() reads fireleft once to pick the
 * casing point, muzzle, sound and clip of one side, spends a round, then flips the flag for the
 * next shot. reload() only checks permission and starts setreload(), a timed routine that refills
 * the magazine midway through the clip. firearm::update() is what drives both from frame to frame.
 */
#include "weapons/akimboshooter.h"

#include "weapons/WeaponFields.h"
#include "weapons/raycastfire.h"

void akimboshooter::doRetract() {
    firearm::doRetract();
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

void akimboshooter::fire() {
    if (animating()) return;
    const bool sideA = !fireleft;
    kickBack(-0.05f, -0.01f);
    kickView();
    startRoutine(ejectshell(shellejectdelay, sideA ? shellPos1 : shellPos2));
    startRoutine(sideA ? flashthemuzzle(muzzleLeft, muzzlesmokeleft) : flashthemuzzle(muzzleRight, muzzlesmokeright));
    if (weaponfirer) weaponfirer->fire();
    playShot(sideA ? fireAudioSource1 : fireAudioSource2, 0.1f);
    playAnim(sideA ? fireAnim1 : fireAnim2, fireAnimSpeed);
    currentammo -= 1;
    fireleft = !fireleft;
    // While the shot clip just started still plays, reload() refuses this call; emptyMagazine() in
    // the base asks again on later frames, as long as the reserve holds rounds.
    if (currentammo <= 0) reload();
}

void akimboshooter::reload() {
    if (animating() || !canreload || isreloading) return;
    startRoutine(setreload(lengthOf(reloadAnim)));
    weapon_fx::play(myAudioSource, reloadSound);
    playAnim(reloadAnim);
}

engine::Routine akimboshooter::setreload(float waitTime) {
    beginReload();
    // Half the clip passes before the rounds count: a 2 s clip refills at 1 s and gives aiming and
    // switching back at 2 s.
    co_await engine::seconds(0.5f * waitTime);
    refillMagazine();
    co_await engine::seconds(0.5f * waitTime);
    endReload();
}

STEADY_REGISTER(akimboshooter) {
    auto f = weapon_fields::common(r);
    weapon_fields::rays(f);
    f("reloadSound", &firearm::reloadSound)("spreadNormal", &firearm::spreadNormal)("spreadAim", &firearm::spreadAim)(
        "fireAnimSpeed", &firearm::fireAnimSpeed)("reloadAnim", &firearm::reloadAnim)("shell", &firearm::shell)(
        "shellejectdelay", &firearm::shellejectdelay);
    r.field("fireAudioSource1", &akimboshooter::fireAudioSource1)
        .field("fireAudioSource2", &akimboshooter::fireAudioSource2)
        .field("fireAnim1", &akimboshooter::fireAnim1)
        .field("fireAnim2", &akimboshooter::fireAnim2)
        .field("shellPos1", &akimboshooter::shellPos1)
        .field("shellPos2", &akimboshooter::shellPos2)
        .field("muzzleLeft", &akimboshooter::muzzleLeft)
        .field("muzzlesmokeleft", &akimboshooter::muzzlesmokeleft)
        .field("muzzleRight", &akimboshooter::muzzleRight)
        .field("muzzlesmokeright", &akimboshooter::muzzlesmokeright);
}
