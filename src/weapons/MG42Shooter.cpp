/*
 * Fires on the rhythm of the shot animation and keeps the visible belt in step with `currentammo`.
 * `afterRotation` picks the cartridge that goes next and stores it in `nextbullet`; `fire` hides
 * that one at the shot and shows it while an animation plays. `reload` chooses a clip whose length
 * also paces `setreload`, which refills the magazine partway through.
 */
#include "weapons/MG42Shooter.h"

#include "engine/GameObject.h"
#include "weapons/WeaponFields.h"
#include "weapons/raycastfire.h"

void MG42Shooter::doRetract() {
    // After the base step, both fields of view are aimed back at their normal values.
    firearm::doRetract();
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

void MG42Shooter::show(const engine::ObjectRef& cartridge, bool shown) {
    // `nextbullet` is empty while five or more cartridges are left, so an empty reference is an
    // ordinary case here.
    if (cartridge) cartridge->setActive(shown);
}

void MG42Shooter::fire() {
    // No shot starts until the running animation ends, which sets the rate of fire.
    if (animating()) {
        show(nextbullet, true);
        return;
    }
    show(nextbullet, false);
    kickBack(-0.05f, 0.05f);
    startRoutine(flashthemuzzle(muzzle, muzzlesmoke));
    kickView();
    if (weaponfirer) weaponfirer->fire();
    playShot(fireAudioSource, 0.2f);
    playAnim(fireAnim, fireAnimSpeed);
    currentammo -= 1;
    startRoutine(ejectshell(shellejectdelay, shellPos));
    if (currentammo <= 0) reload();
}

// The belt shows what is left: at 4 it stays as it was.
void MG42Shooter::afterRotation() {
    // The belt empties from `bullet5` down. At 3, `bullet5` is hidden and `bullet4` is next; the
    // shot that leaves 2 hides `bullet4`, and the branch for 2 keeps it hidden and moves on to
    // `bullet3`. Within this method only a count of 5 or more shows cartridges again.
    const int c = currentammo;
    if (c >= 5) {
        for (const engine::ObjectRef* b : {&bullet1, &bullet2, &bullet3, &bullet4, &bullet5}) show(*b, true);
        nextbullet.reset();
    } else if (c == 3) {
        show(bullet5, false);
        nextbullet = bullet4;
    } else if (c == 2) {
        show(bullet5, false);
        show(bullet4, false);
        nextbullet = bullet3;
    } else if (c == 1) {
        show(bullet5, false);
        show(bullet4, false);
        show(bullet3, false);
        nextbullet = bullet2;
    } else if (c <= 0) {
        for (const engine::ObjectRef* b : {&bullet1, &bullet2, &bullet3, &bullet4, &bullet5}) show(*b, false);
        nextbullet = bullet1;
    }
}

void MG42Shooter::reload() {
    if (animating() || !canreload || isreloading) return;
    // A count of 0, or of 4 and more, takes `reloadAnim`.
    const Clip& clip = currentammo >= 1 && currentammo <= 3 ? reload2Anim : reloadAnim;
    startRoutine(setreload(lengthOf(clip)));
    weapon_fx::play(myAudioSource, reloadSound);
    playAnim(clip);
}

engine::Routine MG42Shooter::setreload(float waitTime) {
    beginReload();
    // The belt counts as loaded 35% into the clip: with 4 seconds, the refill comes at 1.4 and the
    // reload ends 2.6 later.
    co_await engine::seconds(0.35f * waitTime);
    refillMagazine();
    co_await engine::seconds(0.65f * waitTime);
    endReload();
}

STEADY_REGISTER(MG42Shooter) {
    auto f = weapon_fields::common(r);
    weapon_fields::rays(f);
    f("fireAudioSource", &firearm::fireAudioSource)("reloadSound", &firearm::reloadSound)(
        "spreadNormal", &firearm::spreadNormal)("spreadAim", &firearm::spreadAim)("fireAnim", &firearm::fireAnim)(
        "fireAnimSpeed", &firearm::fireAnimSpeed)("reloadAnim", &firearm::reloadAnim)("shell", &firearm::shell)(
        "shellPos", &firearm::shellPos)("shellejectdelay", &firearm::shellejectdelay)(
        "muzzlesmoke", &firearm::muzzlesmoke)("muzzle", &firearm::muzzle);
    r.field("bullet1", &MG42Shooter::bullet1)
        .field("bullet2", &MG42Shooter::bullet2)
        .field("bullet3", &MG42Shooter::bullet3)
        .field("bullet4", &MG42Shooter::bullet4)
        .field("bullet5", &MG42Shooter::bullet5)
        .field("reload2Anim", &MG42Shooter::reload2Anim);
}
