#include "platform/kit/KitWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "platform/kit/ShotReceivers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::kit {

bool KitWeapon::canFire() const {
    return isActiveAndEnabled() && !reloading_ && bulletsLeft > 0 && time().time() >= nextShot_;
}

bool KitWeapon::fire() {
    if (!isActiveAndEnabled() || reloading_ || time().time() < nextShot_) return false;
    if (bulletsLeft <= 0) {
        reload();
        return false;
    }
    --bulletsLeft;
    shotStart_ = time().time();
    nextShot_ = shotStart_ + fireInterval;

    const Transform& from = view ? view->transform() : transform();
    const Vec3 direction = aimDirection(from);
    LayerMask mask = kAllLayers;
    for (int layer : ignoredLayers) mask &= ~layerBit(layer);
    if (auto hit = PhysicsWorld::of(runtime()).raycast(from.position(), direction, range, mask, QueryTriggers::Ignore))
        resolve(*hit, direction);

    if (bulletsLeft <= 0) reload();
    return true;
}

Vec3 KitWeapon::aimDirection(const Transform& from) {
    const Vec3 forward = from.forward();
    if (spread <= 0) return forward;
    const float reach = std::tan(glm::radians(std::min(spread, 89.0f)));
    const Vec2 offset = random().insideUnitCircle() * reach;
    return glm::normalize(forward + from.right() * offset.x + from.up() * offset.y);
}

void KitWeapon::resolve(const RaycastHit& hit, const Vec3& direction) {
    GameObject* target = hit.gameObject();
    if (!target) return;
    if (target->layer() == targetLayer) {
        ShotReceivers::deliver(*target);
        return;
    }
    leaveImpact(hit);
    if (Rigidbody* body = hit.rigidbody.get()) body->addForceAtPosition(direction * hitForce, hit.point, ForceMode::Impulse);
}

void KitWeapon::leaveImpact(const RaycastHit& hit) {
    if (!impact) return;
    const Vec3 normal = glm::length(hit.normal) > 0 ? glm::normalize(hit.normal) : Vec3(0, 1, 0);
    GameObject& mark = runtime().instantiate(*impact, hit.point, quatIdentity());
    // The mark faces out of the surface: its forward axis along the normal.
    mark.transform().lookAt(hit.point + normal, std::abs(normal.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    mark.setActive(true);
    runtime().destroy(mark, impactLifetime);
}

void KitWeapon::reload() {
    if (reloading_ || ammo <= 0 || bulletsLeft >= bulletsToReload || !isActiveAndEnabled()) return;
    startRoutine(reloading());
}

Routine KitWeapon::reloading() {
    reloading_ = true;
    co_await seconds(reloadDuration);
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
    reloading_ = false;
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
        .method("Fire", static_cast<bool (KitWeapon::*)()>(&KitWeapon::fire))
        .method("Reload", &KitWeapon::reload);
}

}  // namespace engine::kit
