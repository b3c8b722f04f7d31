/*
 * Drives a melee weapon from per-frame input: update blends pose and field of view, then starts
 * grenade, melee or swing routines. The retract flag ties them together: a routine raises it while
 * its attachment is out, update then moves the shovel toward retractPos and clears canfire, and
 * the routine drops the flag when the clip's length has passed. onstart readies the weapon, both
 * at start and on each doNormal, and puts this weapon's settings into the ray resolver.
 */
#include "weapons/shovel.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "weapons/PoseMath.h"
#include "weapons/playercontroller.h"
#include "weapons/raycastfire.h"
#include "weapons/weaponselector.h"

void shovel::awake() {
    if (rayfirer) weaponfirer.reset(rayfirer->getComponent<raycastfire>());
    if (player) playercontrol.reset(player->getComponent<playercontroller>());
    myanimation.reset(getComponent<engine::Animation>());
}

void shovel::start() {
    if (myanimation) myanimation->stop();
    onstart();
}

void shovel::doNormal() {
    retract = false;
    onstart();
}

void shovel::doRetract() {
    if (myanimation && hideAnim) myanimation->play(hideAnim);
}

// Any clip on the animation counts, the ready and hide clips included, so swings, grenades and
// melee all wait until those have finished.
bool shovel::swinging() const { return myanimation && myanimation->isPlaying(); }

void shovel::onstart() {
    weapon_fx::stop(myAudioSource);
    weapon_fx::stop(fireAudioSource);
    retract = false;
    if (myanimation) myanimation->stop();
    if (!weaponfirer && rayfirer) weaponfirer.reset(rayfirer->getComponent<raycastfire>());
    if (weaponfirer) {
        // Other weapons write their own values into the same resolver, so these are written on
        // each readying. The shovel's own swing goes through fireMelee, which uses that method's
        // fixed numbers instead.
        weaponfirer->inaccuracy = inaccuracy;
        weaponfirer->range = range;
        weaponfirer->force = force;
        weaponfirer->damage = damage;
        weaponfirer->projectilecount = 1;
    }
    // Runs until the inventory has been found once, so later readyings do not set the ammo again.
    if (!inventory && player) {
        inventory.reset(player->getComponent<weaponselector>());
        if (inventory) inventory->InitCurrentWeaponAmmo(-1);
    }
    if (inventory) inventory->showAIM(false);
    weapon_fx::play(myAudioSource, readySound);
    if (myanimation && readyAnim) myanimation->play(readyAnim);
    canfire = true;
}

bool shovel::held(const char* name) const { return input_ && input_->getButton(name); }

void shovel::update() {
    input_ = runtime().services().find<engine::Input>();
    const float dt = time().deltaTime();
    if (inventory) inventory->currentammo = 0;

    // At 0.02 s this is 0.04, so a view at 45 moves 0.8 toward 65 in that frame; the clamp stops a
    // long frame from overshooting.
    const float t = pose_math::clamp01(2 * dt);
    if (!mainCamera_) mainCamera_.reset(engine::Camera::main(runtime()));
    if (mainCamera_) mainCamera_->fieldOfView = pose_math::lerp(mainCamera_->fieldOfView, normalFOV, t);
    if (weaponcamera) weaponcamera->fieldOfView = pose_math::lerp(weaponcamera->fieldOfView, weaponnormalFOV, t);

    engine::Transform& pose = transform();
    const float step = speed * dt;
    if (retract) {
        // wantedrotation is left as it was, so the rotation blend below keeps heading for the last
        // pose while the position withdraws.
        canfire = false;
        pose.setLocalPosition(pose_math::moveTowards(pose.localPosition(), retractPos, 5 * dt));
    } else {
        canfire = true;
        const bool running = playercontrol && playercontrol->running;
        wantedrotation = running ? engine::Vec3(runXrotation, runYrotation, 0) : engine::Vec3(0);
        pose.setLocalPosition(
            pose_math::moveTowards(pose.localPosition(), running ? runposition : normalposition, step));
    }
    pose.setLocalRotation(pose_math::nlerp(pose.localRotation(), engine::eulerDegrees(wantedrotation), 3 * step));

    if (inventory) {
        const float now = time().timeSinceLevelLoad();
        // The time of the last throw lives in the inventory; one at 12 s allows the next after 13
        // s. The grenade count is only checked here and is taken down in thrower::throwstuff.
        if (held("ThrowGrenade") && !swinging() && inventory->grenade > 0 && now > inventory->lastGrenade + 1) {
            inventory->lastGrenade = now;
            startRoutine(setThrowGrenade());
        }
    }
    if (held("Melee") && !swinging()) startRoutine(setMelee());

    const bool fireHeld = input_ && (input_->getButton("Fire1") || input_->getAxis("Fire1") > 0.1f);
    if (fireHeld && canfire) swing();
}

void shovel::swing() {
    // An empty clip list disables the swing altogether, sound and ray included; an unset clip in
    // the list still gives both.
    if (swinging() || fireAnims.empty()) return;
    if (!fireSounds.empty()) {
        const auto& sound = fireSounds[static_cast<size_t>(random().range(0, static_cast<int>(fireSounds.size())))];
        weapon_fx::play(fireAudioSource, sound, {.pitch = 0.98f + 0.1f * random().value()});
    }
    const Clip& clip = fireAnims[static_cast<size_t>(random().range(0, static_cast<int>(fireAnims.size())))];
    if (myanimation && clip) {
        myanimation->clip = clip;
        myanimation->play(clip);
    }
    startRoutine(strike());
}

engine::Routine shovel::strike() {
    // The ray is cast from where the resolver points after the wait, not where it pointed when the
    // swing began.
    co_await engine::seconds(swingToRay);
    if (weaponfirer) weaponfirer->fireMelee();
}

engine::Routine shovel::setMelee() {
    // The button is read as held, so this routine can be asked for on many frames; an attachment
    // already active means a blow is in progress.
    if (!meleeweapon || meleeweapon->activeSelf()) co_return;
    retract = true;
    meleeweapon->setActive(true);
    meleeweapon->broadcastMessage("melee", {}, engine::SendMode::DontRequireReceiver);
    const auto* strikeAnim = meleeweapon->getComponent<engine::Animation>();
    co_await engine::seconds(strikeAnim && strikeAnim->clip ? strikeAnim->clip->length : 0.0f);
    retract = false;
    if (meleeweapon) meleeweapon->setActive(false);
}

engine::Routine shovel::setThrowGrenade() {
    if (!grenadethrower) co_return;
    retract = true;
    grenadethrower->setActive(true);
    grenadethrower->broadcastMessage("throwstuff", {}, engine::SendMode::DontRequireReceiver);
    const auto* throwAnim = grenadethrower->getComponent<engine::Animation>();
    co_await engine::seconds(throwAnim && throwAnim->clip ? throwAnim->clip->length : 0.0f);
    retract = false;
    // The object may have been destroyed during the wait, hence the second test.
    if (grenadethrower) grenadethrower->setActive(false);
}

STEADY_REGISTER(shovel) {
    r.field("normalposition", &shovel::normalposition)
        .field("speed", &shovel::speed)
        .field("player", &shovel::player)
        .field("myAudioSource", &shovel::myAudioSource)
        .field("fireAudioSource", &shovel::fireAudioSource)
        .field("fireSounds", &shovel::fireSounds)
        .field("readySound", &shovel::readySound)
        .field("fireAnims", &shovel::fireAnims)
        .field("normalFOV", &shovel::normalFOV)
        .field("weaponnormalFOV", &shovel::weaponnormalFOV)
        .field("inaccuracy", &shovel::inaccuracy)
        .field("force", &shovel::force)
        .field("damage", &shovel::damage)
        .field("range", &shovel::range)
        .field("readyAnim", &shovel::readyAnim)
        .field("hideAnim", &shovel::hideAnim)
        .field("retractPos", &shovel::retractPos)
        .field("rayfirer", &shovel::rayfirer)
        .field("grenadethrower", &shovel::grenadethrower)
        .field("runXrotation", &shovel::runXrotation)
        .field("runYrotation", &shovel::runYrotation)
        .field("runposition", &shovel::runposition)
        .field("meleeweapon", &shovel::meleeweapon)
        .field("weaponcamera", &shovel::weaponcamera)
        .method("doNormal", &shovel::doNormal)
        .method("doRetract", &shovel::doRetract);
}
