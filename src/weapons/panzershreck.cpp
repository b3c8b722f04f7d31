/*
 * Launches a spawned projectile in place of a ray. fire() is paced by the shot clip, spends one
 * round and asks for a reload once the magazine is empty; reload() starts setreload(), which
 * blocks switching and aiming through beginReload() and frees them through endReload().
 */
#include "weapons/panzershreck.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "weapons/WeaponFields.h"

void panzershreck::fire() {
    if (animating()) return;
    kickBack(-0.05f, -0.01f);
    startRoutine(flashthemuzzle(muzzle, muzzlesmoke));
    kickView();
    if (projectile && projectilePos)
        runtime().instantiate(projectile->root(), projectilePos->transform().position(),
                              projectilePos->transform().rotation());
    playShot(fireAudioSource, 0.1f);
    playAnim(fireAnim, fireAnimSpeed);
    currentammo -= 1;
    // Refused while the shot clip plays; emptyMagazine() repeats the request on later frames while
    // there is a reserve.
    if (currentammo <= 0) reload();
}

void panzershreck::reload() {
    if (animating() || !canreload || isreloading) return;
    startRoutine(setreload(lengthOf(reloadAnim)));
    weapon_fx::play(myAudioSource, reloadSound);
    playAnim(reloadAnim);
}

engine::Routine panzershreck::setreload(float waitTime) {
    beginReload();
    // The magazine counts as refilled at 40 percent: a 2.5 s clip refills at 1 s and ends the
    // reload at 2.5 s.
    co_await engine::seconds(0.4f * waitTime);
    refillMagazine();
    co_await engine::seconds(0.6f * waitTime);
    endReload();
}

STEADY_REGISTER(panzershreck) {
    auto f = weapon_fields::common(r);
    f("fireAudioSource", &firearm::fireAudioSource)("reloadSound", &firearm::reloadSound)(
        "fireAnim", &firearm::fireAnim)("fireAnimSpeed", &firearm::fireAnimSpeed)("reloadAnim", &firearm::reloadAnim)(
        "muzzlesmoke", &firearm::muzzlesmoke)("muzzle", &firearm::muzzle);
    r.field("projectile", &panzershreck::projectile).field("projectilePos", &panzershreck::projectilePos);
}
