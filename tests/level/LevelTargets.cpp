#include "level/LevelTargets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "level/GameplayFixture.h"
#include "level/Heading.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "level/ShippedLevel.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "props/BottleThrow.h"
#include "props/destruction.h"
#include "soldiers/AI.h"

namespace level_test {

std::vector<engine::GameObject*> targetsNow(ShippedLevel& s) {
    LevelsController& c = s.f.controller();
    std::vector<engine::GameObject*> out;
    const auto wave = static_cast<std::size_t>(c.levelsWave);
    if (wave < c.currentLevel->levelsWave.size())
        if (engine::GameObject* parent = c.currentLevel->levelsWave[wave].waveParent.get()) {
            std::vector<AI*> soldiers;
            parent->getComponentsInChildren(soldiers);
            for (AI* ai : soldiers) {
                auto* receiver = ai->getComponent<engine::kit::DamageReceiver>();
                engine::Transform* chest = ai->transform().find("Model/Hips/Spine");
                if (ai->factionNum != 1 && receiver && !receiver->isDead() && chest) out.push_back(&chest->gameObject());
            }
            const engine::Vec3 eye = playerView(s).position();
            std::sort(out.begin(), out.end(), [&](engine::GameObject* a, engine::GameObject* b) {
                return glm::distance(a->transform().position(), eye) < glm::distance(b->transform().position(), eye);
            });
        }
    if (!out.empty()) return out;
    if (c.currentLevel->mode() != LevelMode::BottleThrow) return s.liveTargets();
    return flyingBottles(s);
}

std::vector<engine::GameObject*> flyingBottles(ShippedLevel& s) {
    std::vector<engine::GameObject*> out;
    for (BottleThrow* hand : s.f.runtime().findObjectsOfType<BottleThrow>()) {
        engine::GameObject* bottle = hand->Bottleobj.get();
        auto* prop = bottle ? bottle->getComponent<destruction>() : nullptr;
        auto* collider = bottle ? bottle->getComponent<engine::Collider>() : nullptr;
        if (prop && !prop->isBroken() && !bottle->transform().parent() && collider && collider->inWorld())
            out.push_back(bottle);
    }
    return out;
}

bool isDown(engine::GameObject& target) {
    if (auto* prop = target.getComponent<destruction>()) return prop->isBroken();
    auto* receiver = target.getComponentInParent<engine::kit::DamageReceiver>();
    return !receiver || receiver->isDead();
}

std::optional<engine::Vec3> centreOf(engine::GameObject& target) {
    auto* collider = target.getComponent<engine::Collider>();
    if (!collider || !collider->inWorld()) return std::nullopt;
    engine::Vec3 min, max;
    collider->bounds(min, max);
    return (min + max) * 0.5f;
}

std::optional<engine::Vec3> ledPoint(engine::GameObject& target, float t) {
    std::optional<engine::Vec3> at = centreOf(target);
    if (auto* agent = target.getComponentInParent<engine::NavMeshAgent>(); at && agent) {
        if (isDown(target)) return std::nullopt;
        return *at + agent->velocity() * t;
    }
    auto* body = target.getComponent<engine::Rigidbody>();
    // Only what flies falls: a prop resting on its table stays where it is.
    if (at && body && !body->isKinematic && glm::length(body->velocity()) > 0.05f)
        *at += body->velocity() * t + (body->useGravity ? 0.5f * t * t * engine::Vec3(0, -9.81f, 0) : engine::Vec3(0));
    return at;
}

float leadSeconds(const engine::Runtime& runtime) {
    const engine::Time& t = runtime.time();
    const double pending = t.timeExact() - t.fixedTime() + t.timeScale() * kStep;
    return static_cast<float>(std::floor(pending / t.fixedDeltaTime() + 1e-6)) * t.fixedDeltaTime();
}

AimError aimError(const engine::Transform& view, const engine::Vec3& point) {
    const engine::Vec2 want = headingOf(point - view.position());
    const engine::Vec2 now = headingOf(view.forward());
    return {wrapDegrees(want.x - now.x), want.y - now.y};
}

const engine::Transform& playerView(ShippedLevel& s) {
    engine::kit::WeaponRack* rack = s.f.controller().player.get();
    engine::kit::KitWeapon* w = rack ? rack->currentWeapon() : nullptr;
    if (!w) throw std::logic_error("no weapon in hand");
    return w->view ? w->view->transform() : w->transform();
}

}  // namespace level_test
