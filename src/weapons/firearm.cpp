/*
 * Runs a weapon as one fixed sequence per frame: blend the view, start attachments, choose a
 * stance, turn the weapon, deal with an empty magazine, then show the crosshair and fire. The
 * steps talk through shared flags: isreloading is set by beginReload() and cleared by endReload(),
 * retract by the melee and grenade routines. Derived classes supply fire() and reload() and build
 * their timed routines from the helpers here. The reserve in ammo is reported to the inventory,
 * and onstart() reads it back when the weapon is readied.
 */
#include "weapons/firearm.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "weapons/PoseMath.h"
#include "weapons/camerarotate.h"
#include "weapons/playercontroller.h"
#include "weapons/raycastfire.h"
#include "weapons/weaponselector.h"

namespace {

constexpr float kAxisActive = 0.1f;
constexpr float kGrenadeSpacing = 1;  // seconds of level time between two throws

}  // namespace

void firearm::awake() {
    if (rayfirer) weaponfirer.reset(rayfirer->getComponent<raycastfire>());
    if (player) playercontrol.reset(player->getComponent<playercontroller>());
    myanimation.reset(getComponent<engine::Animation>());
    if (recoilCamera) cameracontroller.reset(recoilCamera->getComponent<camerarotate>());
}

void firearm::start() {
    // The rounds loaded at start define the capacity, so a value set in clipSize beforehand is
    // overwritten.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->stop();
    onstart();
}

// A weapon put away in the middle of a reload would come back unable to fire: the flag that
// refuses a second reload would refuse every later one. Putting it away ends the reload where
// it stood, with the cartridges moved so far.
void firearm::onDisable() {
    if (!isreloading) return;
    endReload();
}

void firearm::onstart() {
    weapon_fx::stop(myAudioSource);
    weapon_fx::stop(fireAudioSource);
    if (usesResolver()) copyToResolver();
    if (!inventory && player) {
        inventory.reset(player->getComponent<weaponselector>());
        if (inventory) inventory->InitCurrentWeaponAmmo(ammo);
    }
    // Pickups made while the weapon was put away went to the inventory's entry only; the
    // weapon takes that entry as its reserve, or the next reload would write them away.
    if (inventory) {
        if (const int entry = inventory->reserveFor(gameObject()); entry >= 0) ammo = entry;
        inventory->showAIM(false);
    }
    if (myanimation) myanimation->stop();
    if (isreloading) {
        reload();
        return;
    }
    readyExtras();
    weapon_fx::play(myAudioSource, readySound);
    playAnim(readyAnim);
    canaim = true;
    canfire = true;
    if (readyShowsCrosshair() && inventory) inventory->showAIM(true);
}

void firearm::copyToResolver() {
    if (!weaponfirer && rayfirer) weaponfirer.reset(rayfirer->getComponent<raycastfire>());
    if (!weaponfirer) return;
    weaponfirer->inaccuracy = inaccuracy;
    weaponfirer->range = range;
    weaponfirer->force = force;
    weaponfirer->damage = damage;
    weaponfirer->projectilecount = projectilecount;
}

void firearm::doRetract() { playAnim(hideAnim); }

void firearm::pickAmmo(int inventoryAmmo) {
    ammo = inventoryAmmo;
    // A refill ends the dry state even when the dry click had just withdrawn the permission.
    canreload = true;
}

// Order matters: stance() grants canfire, emptyMagazine() may withdraw it and crosshairAndFire()
// acts on the result in the same frame. blendFields() and attachments() run earlier and so see the
// targets and permission left by the previous frame.
void firearm::update() {
    input_ = runtime().services().find<engine::Input>();
    const float dt = time().deltaTime();

    if (reloadButtonWorks() && buttonHeld("Reload") && currentammo != clipSize && ammo > 0) reload();
    blendFields(dt);
    if (inventory) inventory->currentammo = currentammo;
    if (weaponfirer && usesResolver()) weaponfirer->inaccuracy = inaccuracy;
    attachments();
    stance(dt);
    transform().setLocalRotation(pose_math::nlerp(transform().localRotation(), engine::eulerDegrees(wantedrotation),
                                                  3 * speed * dt));
    afterRotation();
    emptyMagazine();
    crosshairAndFire();
}

void firearm::blendFields(float dt) {
    // The blend covers a share of the remaining distance: at 0.02 s the share is 0.04, and 65
    // heading for 45 becomes 64.2. The clamp keeps a frame longer than half a second from
    // overshooting.
    const float t = pose_math::clamp01(2 * dt);
    if (engine::Camera* main = mainCamera()) main->fieldOfView = pose_math::lerp(main->fieldOfView, nextField, t);
    if (weaponcamera) weaponcamera->fieldOfView = pose_math::lerp(weaponcamera->fieldOfView, weaponnextfield, t);
}

engine::Camera* firearm::mainCamera() {
    if (!mainCamera_) mainCamera_.reset(engine::Camera::main(runtime()));
    return mainCamera_.get();
}

void firearm::attachments() {
    if (!inventory) return;
    if (attachmentsNeedCanFire() && !canfire) return;
    const float now = time().timeSinceLevelLoad();
    // The time of the last throw lives in the inventory, so the spacing carries over to another
    // weapon that uses the same one. A throw at 10 s allows the next only after 11 s.
    if (buttonHeld("ThrowGrenade") && !animating() && inventory->grenade > 0 &&
        now > inventory->lastGrenade + kGrenadeSpacing) {
        inventory->lastGrenade = now;
        startRoutine(setThrowGrenade());
    }
    if (buttonHeld("Melee") && !animating()) startRoutine(setMelee());
}

void firearm::stance(float dt) {
    const float step = speed * dt;
    engine::Transform& t = transform();
    // Retracting outranks running, and running outranks aiming. The weapon moves at double pace
    // here and keeps the last wanted rotation. The other branches don't restore canaim; the
    // routine that ends the retraction, endReload() or onstart() does.
    if (retract) {
        canaim = false;
        canfire = false;
        t.setLocalPosition(pose_math::moveTowards(t.localPosition(), retractPos, 2 * step));
        setFields(normalFOV, weaponnormalFOV);
    } else if (playercontrol && playercontrol->running) {
        canfire = false;
        t.setLocalPosition(pose_math::moveTowards(t.localPosition(), runposition, step));
        wantedrotation = {runXrotation, runYrotation, 0};
        setFields(normalFOV, weaponnormalFOV);
    } else {
        canfire = true;
        wantedrotation = {0, 0, 0};
        if (aimActive() && canaim) {
            if (aimSetsSpread()) inaccuracy = spreadAim;
            t.setLocalPosition(pose_math::moveTowards(t.localPosition(), aimposition, step));
            setFields(aimFOV, weaponaimFOV);
            // Used by kickView() for a shot fired later in this same frame: 1 when aimed against 5
            // from the hip.
            recoil = 1;
        } else {
            if (aimSetsSpread()) inaccuracy = spreadNormal;
            t.setLocalPosition(pose_math::moveTowards(t.localPosition(), normalposition, step));
            setFields(normalFOV, weaponnormalFOV);
            recoil = 5;
        }
    }
}

void firearm::setFields(float main, float weapon) {
    nextField = main;
    weaponnextfield = weapon;
}

void firearm::emptyMagazine() {
    if (currentammo > 0) return;
    if (ammo > 0) {
        reload();
        return;
    }
    // stance() can grant canfire again next frame, so it is withdrawn on every frame the weapon is
    // dry. canreload stays false only when a click has just been started; while it sounds, or with
    // the trigger released, it is given back.
    canfire = false;
    canreload = false;
    if (dryClickHeld() && !weapon_fx::isPlaying(myAudioSource))
        weapon_fx::play(myAudioSource, emptySound);
    else
        canreload = true;
}

void firearm::crosshairAndFire() {
    if (isreloading || !canfire) {
        if (inventory) inventory->showAIM(false);
        return;
    }
    // The exact comparison of floats works because setFields() copies the aim value unchanged.
    if (inventory) inventory->showAIM(crosshairWhileAiming() || weaponnextfield != weaponaimFOV);
    if (fireActive()) fire();
}

bool firearm::animating() const { return myanimation && myanimation->isPlaying(); }

bool firearm::buttonHeld(std::string_view name) const { return input_ && input_->getButton(name); }

bool firearm::fireActive() const {
    return input_ && (input_->getButton("Fire1") || input_->getAxis("Fire1") > kAxisActive);
}

bool firearm::aimActive() const {
    return input_ && (input_->getButton("Aim") || input_->getAxis("Aim") > kAxisActive);
}

void firearm::playAnim(const Clip& clip, float playbackSpeed) {
    if (!clip || !myanimation) return;
    myanimation->setSpeed(clip->name, playbackSpeed);
    myanimation->play(clip);
}

float firearm::lengthOf(const Clip& clip) { return clip ? clip->length : 0.0f; }

void firearm::kickBack(float from, float to) {
    engine::Vec3 p = transform().localPosition();
    // Nothing here moves the weapon back: moveTowards() in stance() does so over the next frames.
    p.z += random().range(from, to);
    transform().setLocalPosition(p);
}

void firearm::kickView() {
    if (cameracontroller) cameracontroller->dorecoil(recoil);
}

void firearm::playShot(const weapon_fx::SoundSource& source, float pitchSpread) {
    weapon_fx::play(source, fireSound, {.pitch = 0.9f + pitchSpread * random().value()});
}

// Blocks climbing, switching and aiming until endReload() runs. A routine that calls this must
// reach endReload(), or onDisable() has to end the reload in its place.
void firearm::beginReload() {
    if (playercontrol) playercontrol->canclimb = false;
    if (inventory) inventory->canswitch = false;
    isreloading = true;
    canaim = false;
}

void firearm::endReload() {
    isreloading = false;
    canaim = true;
    if (inventory) inventory->canswitch = true;
    if (playercontrol) playercontrol->canclimb = true;
}

void firearm::refillMagazine() {
    // Replaces the magazine instead of topping it up. With a capacity of 20 and a reserve of 50, 7
    // loaded rounds become 20 and the reserve 30; a reserve of 12 gives 12 and 0. currentammo must
    // be set first, as the next line changes the reserve it is taken from.
    currentammo = std::min(ammo, clipSize);
    ammo = ammo < clipSize ? 0 : ammo - clipSize;
    reportReserve();
}

// Checks no limits: the caller must make sure that the reserve has a round and the magazine has
// room.
void firearm::insertCartridge() {
    ammo -= 1;
    currentammo += 1;
    reportReserve();
}

// onstart() takes the inventory's entry as the reserve, so a change to ammo that isn't reported
// could be undone there.
void firearm::reportReserve() {
    if (inventory) inventory->UpdateCurrentWeaponAmmo(ammo);
}

void firearm::fireBoltAction(engine::RoutineHandle& cycle, const weapon_fx::SoundClip& boltSound, const Clip& boltAnim) {
    if (animating() || isRunning(cycle)) return;
    kickBack(-0.05f, -0.01f);
    kickView();
    startRoutine(flashthemuzzle(muzzle, muzzlesmoke));
    if (weaponfirer) weaponfirer->fire();
    cycle = startRoutine(boltActionCycle(boltSound, boltAnim));
    if (currentammo <= 0) reload();
}

// The sound and clip are references kept across the waits, so callers must pass objects that
// outlive the cycle, such as members, not temporaries.
engine::Routine firearm::boltActionCycle(const weapon_fx::SoundClip& boltSound, const Clip& boltAnim) {
    playShot(fireAudioSource, 0.1f);
    playAnim(fireAnim, fireAnimSpeed);
    currentammo -= 1;
    // Waits the clip's length at normal speed. At 1.1 times speed a 1.1 s clip ends after 1 s,
    // leaving 0.1 s in which only the running cycle blocks a shot.
    co_await engine::seconds(lengthOf(fireAnim));
    if (currentammo <= 0) {
        reload();
        co_return;
    }
    weapon_fx::play(myAudioSource, boltSound);
    playAnim(boltAnim);
    startRoutine(ejectshell(shellejectdelay, shellPos));
    co_await engine::seconds(lengthOf(boltAnim));
}

engine::Routine firearm::flashthemuzzle(engine::ObjectRef flash, engine::ObjectRef smoke) {
    weapon_fx::emitOne(smoke);
    if (!flash) co_return;
    flash->transform().setLocalEulerAngles({0, 0, random().range(0.0f, 360.0f)});
    flash->setActive(true);
    co_await engine::seconds(0.05f);
    // Tested again because the object may have been destroyed during the wait.
    if (flash) flash->setActive(false);
}

engine::Routine firearm::ejectshell(float waitTime, engine::ObjectRef at) {
    co_await engine::seconds(waitTime);
    if (!shell || !at) co_return;
    // The pose is read after the delay, so the casing leaves from where the weapon is by then.
    engine::GameObject& casing =
        runtime().instantiate(shell->root(), at->transform().position(), at->transform().rotation());
    if (auto* body = casing.getComponent<engine::Rigidbody>()) {
        body->addRelativeForce({30, 80, 0});
        body->addRelativeTorque({500, 20, 800});
    }
}

engine::Routine firearm::setMelee() {
    if (!meleeweapon || meleeweapon->activeSelf()) co_return;
    // While this is set, stance() draws the weapon back and refuses fire and aim.
    retract = true;
    meleeweapon->setActive(true);
    meleeweapon->broadcastMessage("melee", {}, engine::SendMode::DontRequireReceiver);
    const auto* strike = meleeweapon->getComponent<engine::Animation>();
    co_await engine::seconds(strike && strike->clip ? strike->clip->length : 0.0f);
    retract = false;
    canaim = true;
    if (meleeweapon) meleeweapon->setActive(false);
}

engine::Routine firearm::setThrowGrenade() {
    // Same sequence as setMelee(), but repeats are held apart by the spacing in attachments(), not
    // by the object's active state.
    if (!grenadethrower) co_return;
    retract = true;
    grenadethrower->setActive(true);
    grenadethrower->broadcastMessage("throwstuff", {}, engine::SendMode::DontRequireReceiver);
    const auto* thrown = grenadethrower->getComponent<engine::Animation>();
    co_await engine::seconds(thrown && thrown->clip ? thrown->clip->length : 0.0f);
    retract = false;
    canaim = true;
    if (grenadethrower) grenadethrower->setActive(false);
}
