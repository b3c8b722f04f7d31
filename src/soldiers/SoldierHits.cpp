#include "soldiers/SoldierHits.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "soldiers/AI.h"
#include "soldiers/CharacterRagdollControll.h"
#include "soldiers/LocationDamage.h"

using engine::kit::ShotHit;
using engine::kit::ShotOutcome;

namespace {

// A player's round pushes a falling body by the part's `damageForce` times this, newton-seconds.
constexpr float kPushPerForce = 20;

bool isFriendly(const LocationDamage& part, const engine::kit::DamageReceiver* receiver) {
    if (receiver) return receiver->friendly;
    const AI* soldier = part.AIComponent.get();
    return !soldier || soldier->factionNum == 1;
}

void countHeadshot(LocationDamage& part, engine::kit::DamageReceiver& receiver) {
    part.headShotState = true;
    if (LevelsController* level = LevelsController::instence.get()) ++level->levelsHeadshot;
    if (UIController* hud = UIController::instence.get()) hud->enableHeadShotEffect();
    if (part.headShot)
        if (engine::AudioSource* voice = receiver.getComponent<engine::AudioSource>()) voice->PlayOneShot(part.headShot);
}

}  // namespace

ShotOutcome shootBodyPart(engine::GameObject& object, const ShotHit& hit) {
    LocationDamage* part = object.getComponent<LocationDamage>();
    if (!part) return ShotOutcome::None;
    const engine::Vec3 push = hit.direction * (part->damageForce * kPushPerForce);
    engine::kit::DamageReceiver* receiver = object.getComponentInParent<engine::kit::DamageReceiver>();
    if (isFriendly(*part, receiver)) {
        part->Death();
        if (CharacterRagdollControll* body = part->RbControll.get()) body->drop(hit.point, push);
        return ShotOutcome::Kill;
    }
    if (receiver->isDead()) return ShotOutcome::Hit;
    const bool headshot = part->isHead;
    if (headshot) countHeadshot(*part, *receiver);
    receiver->ApplyDamage(std::max(receiver->hitPoints, 1.0f), hit.direction, hit.point, nullptr, true, false);
    // After the death, whose own drop knows only the hit's direction.
    if (CharacterRagdollControll* body = part->RbControll.get()) body->drop(hit.point, push);
    return headshot ? ShotOutcome::Headshot : ShotOutcome::Kill;
}

ShotOutcome shootRagdollSwitch(engine::GameObject& object, const ShotHit&) {
    CharacterRagdollControll* body = object.getComponent<CharacterRagdollControll>();
    if (!body) return ShotOutcome::None;
    body->Death();
    return ShotOutcome::Kill;
}

namespace {

// Another soldier's round counts by the part it struck.
float partMultiplier(engine::GameObject& object, float damage, const engine::Vec3& attackDir,
                     const engine::Vec3& attackerPos, engine::GameObject* attacker, bool isPlayer, bool isExplosion) {
    LocationDamage* part = object.getComponent<LocationDamage>();
    if (!part) return 1;
    part->ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion);
    return part->damageMultiplier;
}

[[maybe_unused]] const bool hooked = [] {
    engine::kit::ShotReceivers::add(engine::kit::ShotReceiver::RagdollSwitch, &shootRagdollSwitch);
    engine::kit::ShotReceivers::add(engine::kit::ShotReceiver::BodyPart, &shootBodyPart);
    engine::kit::DamageReceiver::setPartMultiplier(&partMultiplier);
    return true;
}();

}  // namespace
