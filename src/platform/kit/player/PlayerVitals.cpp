#include "platform/kit/player/PlayerVitals.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/InputState.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::kit {

void PlayerVitals::ApplyDamage(float damage) {
    if (dead_ || !std::isfinite(damage) || damage <= 0) return;
    damageDirection_ = Vec3(0);
    take(damage);
}

void PlayerVitals::take(float damage) {
    hitPending_ = true;
    hitPoints = std::max(0.0f, hitPoints - damage);
    if (hitPoints > 0) return;
    dead_ = true;
    onDeath.invoke();
}

void PlayerVitals::ApplyDamageFrom(float damage, const Vec3& from) {
    if (dead_ || !std::isfinite(damage) || damage <= 0) return;
    Vec3 toward = from - transform().position();
    toward.y = 0;
    damageDirection_ = glm::length(toward) > 1e-4f ? glm::normalize(toward) : Vec3(0);
    take(damage);
}

void PlayerVitals::HealPlayer(float amount) {
    if (dead_ || !std::isfinite(amount) || amount <= 0) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

void PlayerVitals::update() {
    // Hits are stamped with the frame they land in (a hit may come before the body is in a scene).
    if (hitPending_) lastDamage_ = time().timeExact();
    hitPending_ = false;
    updateAiming();
    const InputState* in = input.get();
    const bool useHeld = in && in->use();
    if (useHeld && !useWasHeld_) use();
    useWasHeld_ = useHeld;
}

void PlayerVitals::updateAiming() {
    WeaponRack* rack = weaponRack.get();
    const KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
    const InputState* in = input.get();
    const bool wanted = !dead_ && in && in->zoom() && weapon && weapon->isActiveAndEnabled() &&
                        !weapon->isReloading() && !rack->isSwitching();
    if (wanted == zoomed && (!rack || rack->isAiming() == wanted)) return;
    zoomed = wanted;
    if (rack) rack->setAiming(wanted);
}

GameObject* PlayerVitals::useTarget() const {
    const GameObject* from = view.get();
    if (!from || useDistance <= 0) return nullptr;
    const Transform& eye = from->transform();
    PhysicsWorld& world = PhysicsWorld::of(runtime());
    auto hit = world.raycast(eye.position(), eye.forward(), useDistance, kDefaultRaycastLayers, QueryTriggers::Ignore);
    if (!hit && useRadius > 0)
        hit = world.sphereCast(eye.position(), useRadius, eye.forward(), useDistance, kDefaultRaycastLayers,
                               QueryTriggers::Ignore);
    return hit ? hit->gameObject() : nullptr;
}

void PlayerVitals::use() {
    if (GameObject* target = useTarget()) target->sendMessageUpwards(useMessage, {}, SendMode::DontRequireReceiver);
}

void PlayerVitals::onDisable() {
    if (zoomed)
        if (WeaponRack* rack = weaponRack.get()) rack->setAiming(false);
    zoomed = false;
}

STEADY_REGISTER(PlayerVitals) {
    r.field("hitPoints", &PlayerVitals::hitPoints)
        .field("maximumHitPoints", &PlayerVitals::maximumHitPoints)
        .field("onDeath", &PlayerVitals::onDeath)
        .field("input", &PlayerVitals::input)
        .field("weaponRack", &PlayerVitals::weaponRack)
        .field("weaponObj", &PlayerVitals::weaponObj)
        .field("view", &PlayerVitals::view)
        .field("useDistance", &PlayerVitals::useDistance)
        .field("useRadius", &PlayerVitals::useRadius)
        .method("ApplyDamage", &PlayerVitals::ApplyDamage)
        .method("HealPlayer", &PlayerVitals::HealPlayer);
}

}  // namespace engine::kit
