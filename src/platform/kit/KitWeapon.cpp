#include "platform/kit/KitWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "platform/kit/ShotReceivers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::kit {
namespace {

// Holding the trigger on an empty gun clicks at a finger's pace, not every frame.
constexpr double kDryClickInterval = 0.25;

// At the default `fireInterval` of 0.15 the flash is dark for about 0.1 seconds between shots.
constexpr float kFlashSeconds = 0.05f;

// Turns `up` onto `normal` by the shortest arc (half a turn about X when they are opposite).
Quat upAlong(const Vec3& normal) {
    const Vec3 up(0, 1, 0);
    const float c = glm::dot(up, normal);
    // Near opposite, `s` below goes to 0 and the cross product gives no usable axis.
    if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0));
    const Vec3 axis = glm::cross(up, normal);
    // `s` is twice the cosine of half the angle, so `s * 0.5f` is the quaternion's w and the cross
    // product over `s` its axis part. For a normal of (1, 0, 0), c is 0, s is 1.414 and the result
    // is w 0.707, z -0.707: a turn of -90 degrees about Z.
    const float s = std::sqrt((1 + c) * 2);
    return glm::normalize(Quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

}  // namespace

// Room for every hit of a shot through a crowded scene, made once: a shot allocates nothing.
void KitWeapon::awake() { hits_.reserve(64); }

bool KitWeapon::canFire() const {
    return isActiveAndEnabled() && !reloading_ && bulletsLeft > 0 && time().time() >= nextShot_;
}

bool KitWeapon::fire() {
    if (!isActiveAndEnabled() || reloading_ || time().time() < nextShot_) return false;
    if (bulletsLeft <= 0) {
        if (ammo <= 0 && time().time() >= nextDryClick_) {
            playSound(emptySound);
            nextDryClick_ = time().time() + kDryClickInterval;
        }
        reload();
        return false;
    }
    --bulletsLeft;
    shotStart_ = time().time();
    nextShot_ = shotStart_ + fireInterval;
    playSound(fireSound, 0.9f + 0.1f * random().value());
    flashMuzzle();

    const Transform& from = view ? view->transform() : transform();
    const Vec3 direction = aimDirection(from);
    LayerMask mask = kAllLayers;
    for (int layer : ignoredLayers) mask &= ~layerBit(layer);
    // A target may carry a shot volume, a trigger on the target layer that is easier to hit
    // than the target itself (a bottle in flight); other triggers let shots through.
    PhysicsWorld::of(runtime()).raycastAll(hits_, from.position(), direction, range, mask, QueryTriggers::Collide);
    if (const RaycastHit* hit = firstStop()) resolve(*hit, direction);

    if (bulletsLeft <= 0) reload();
    return true;
}

Vec3 KitWeapon::aimDirection(const Transform& from) {
    const Vec3 forward = from.forward();
    if (spread <= 0) return forward;
    // Radius of the scatter circle one unit ahead: 0.5 degrees gives 0.0087, or about 2.6 units at
    // a range of 300. The cap at 89 is needed because the tangent runs off at 90 and is negative
    // just past it.
    const float reach = std::tan(glm::radians(std::min(spread, 89.0f)));
    const Vec2 offset = random().insideUnitCircle() * reach;
    return glm::normalize(forward + from.right() * offset.x + from.up() * offset.y);
}

const RaycastHit* KitWeapon::firstStop() const {
    const RaycastHit* nearest = nullptr;
    for (const RaycastHit& hit : hits_) {
        const Collider* collider = hit.collider.get();
        const GameObject* object = hit.gameObject();
        if (!collider || !object) continue;
        if (collider->isTrigger && object->layer() != targetLayer) continue;
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    return nearest;
}

void KitWeapon::resolve(const RaycastHit& hit, const Vec3& direction) {
    GameObject* target = hit.gameObject();
    if (!target) return;
    if (target->layer() == targetLayer) {
        targetHitObject_.reset(target);
        const ShotOutcome outcome = ShotReceivers::deliver(*target, ShotHit{hit.point, direction});
        if (outcome != ShotOutcome::None) {
            targetHitOutcome_ = outcome;
            targetHit_ = time().timeExact();
        }
        return;
    }
    leaveImpact(hit);
    playSurfaceEffect(hit, target->tag());
    if (Rigidbody* body = hit.rigidbody.get()) body->addForceAtPosition(direction * hitForce, hit.point, ForceMode::Impulse);
}

void KitWeapon::leaveImpact(const RaycastHit& hit) {
    if (!impact) return;
    // Normalizing a zero normal would give NaN, so such a hit counts as level ground.
    const Vec3 normal = glm::length(hit.normal) > 0 ? glm::normalize(hit.normal) : Vec3(0, 1, 0);
    GameObject& mark = runtime().instantiate(*impact, hit.point, quatIdentity());
    // The mark faces out of the surface: its forward axis along the normal.
    mark.transform().lookAt(hit.point + normal, std::abs(normal.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    mark.setActive(true);
    runtime().destroy(mark, impactLifetime);
}

void KitWeapon::playSound(const AssetRef<AudioClip>& clip, float pitch) {
    if (!clip) return;
    AudioSource* source = audioSource ? audioSource.get() : getComponent<AudioSource>();
    if (!source) return;
    // The source keeps its pitch between sounds, so it is set every time; otherwise a reload would
    // play at the last shot's pitch.
    source->pitch = pitch;
    source->PlayOneShot(clip);
}

void KitWeapon::playSurfaceEffect(const RaycastHit& hit, const std::string& tag) {
    // The first entry with the tag wins.
    const auto found = std::find_if(surfaceEffects.begin(), surfaceEffects.end(), [&tag](const SurfaceEffect& e) { return e.tag == tag; });
    if (found == surfaceEffects.end() || !found->effect) return;
    const Vec3 normal = glm::length(hit.normal) > 0 ? glm::normalize(hit.normal) : Vec3(0, 1, 0);
    // Up along the normal, turned a random way about it so repeated hits differ.
    const float turn = glm::radians(static_cast<float>(random().range(-90, 90)));
    // The random turn applies first, about the effect's own Y axis, and then that axis is tipped
    // onto the normal. In the other order the turn would swing the effect off the normal.
    runtime().instantiate(found->effect->root(), hit.point, upAlong(normal) * glm::angleAxis(turn, Vec3(0, 1, 0)));
}

void KitWeapon::flashMuzzle() {
    if (!muzzleFlash) return;
    // An earlier shot's routine would hide this flash too soon: with shots at 0 and 0.03 seconds,
    // at 0.05 instead of 0.08.
    stopRoutine(flash_);
    muzzleFlash->setActive(false);  // shown again, its particles start over
    muzzleFlash->setActive(true);
    flash_ = startRoutine(hidingFlash());
}

Routine KitWeapon::hidingFlash() {
    co_await seconds(kFlashSeconds);
    if (muzzleFlash) muzzleFlash->setActive(false);
}

void KitWeapon::reload() {
    if (reloading_ || ammo <= 0 || bulletsLeft >= bulletsToReload || !isActiveAndEnabled()) return;
    playSound(reloadSound);
    startRoutine(reloading());
}

Routine KitWeapon::reloading() {
    reloading_ = true;
    co_await seconds(reloadDuration);
    // Counted after the wait, from the rounds there are by then. With 4 of 10 loaded and 3 spare,
    // min(3, 6) moves 3, leaving 7 loaded and none spare.
    const int moved = std::min(ammo, bulletsToReload - bulletsLeft);
    if (moved > 0) {
        bulletsLeft += moved;
        ammo -= moved;
    }
    reloading_ = false;
}

// A weapon put away drops a reload in progress; the rounds stay where they were.
void KitWeapon::onDisable() {
    stopAllRoutines();
    // The stopped routine never reaches its own reset, and a flag left true would block `fire` and
    // `reload` from then on.
    reloading_ = false;
    if (muzzleFlash) muzzleFlash->setActive(false);
}

STEADY_REGISTER(KitWeapon) {
    r.field("ammo", &KitWeapon::ammo)
        .field("bulletsLeft", &KitWeapon::bulletsLeft)
        .field("bulletsToReload", &KitWeapon::bulletsToReload)
        .field("view", &KitWeapon::view)
        .field("range", &KitWeapon::range)
        .field("spread", &KitWeapon::spread)
        .field("fireInterval", &KitWeapon::fireInterval)
        .field("reloadDuration", &KitWeapon::reloadDuration)
        .field("readyTime", &KitWeapon::readyTime)
        .field("recoil", &KitWeapon::recoil)
        .field("hitForce", &KitWeapon::hitForce)
        .field("ignoredLayers", &KitWeapon::ignoredLayers)
        .field("silentShots", &KitWeapon::silentShots)
        .field("imageZoom", &KitWeapon::imageZoom)
        .field("impact", &KitWeapon::impact)
        .field("impactLifetime", &KitWeapon::impactLifetime)
        .field("audioSource", &KitWeapon::audioSource)
        .field("fireSound", &KitWeapon::fireSound)
        .field("emptySound", &KitWeapon::emptySound)
        .field("reloadSound", &KitWeapon::reloadSound)
        .field("muzzleFlash", &KitWeapon::muzzleFlash)
        .field("surfaceEffects", &KitWeapon::surfaceEffects)
        .method("Fire", static_cast<bool (KitWeapon::*)()>(&KitWeapon::fire))
        .method("Reload", &KitWeapon::reload);
}

}  // namespace engine::kit
