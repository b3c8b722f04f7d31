/*
 * Supplies the break steps that act on a prop's own components and those that report to the
 * scene's HUD and level controller. Missing components, empty references and absent controllers
 * are skipped, so props can call the steps without checking first. The HUD and the level are
 * looked up anew at each call, so nothing is kept here between scenes.
 */
#include "props/PropBreak.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace prop_break {

void tunePitch(engine::GameObject& object, float low, float high, engine::Random& random) {
    if (auto* source = object.getComponent<engine::AudioSource>()) source->pitch = random.range(low, high);
}

void playSound(engine::GameObject& object) {
    if (auto* source = object.getComponent<engine::AudioSource>()) source->Play();
}

void shutDown(engine::GameObject& object) {
    // Straight over the components: a break happens in play, where lists would allocate.
    for (const auto& component : object.components()) {
        // The casts also match derived types, and the loop goes through the whole list, so an
        // object with several colliders loses them all.
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component.get())) renderer->setEnabled(false);
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) collider->setEnabled(false);
    }
    // Gravity and forces no longer move a kinematic body, so the hidden prop stays where it broke.
    if (auto* body = object.getComponent<engine::Rigidbody>()) body->isKinematic = true;
}

void scatter(const std::vector<engine::ObjectRef>& chunks, float force, float spin, engine::Random& random) {
    for (const auto& chunk : chunks) {
        if (!chunk) continue;
        chunk->setActive(true);
        auto* body = chunk->getComponent<engine::Rigidbody>();
        // A fragment without a rigid body still appears but gets no push.
        if (!body) continue;
        body->addRelativeForce({0, 0, -force});
        // Drawn anew for each fragment so that they tumble differently. With spin 20, r1 = 2 and
        // r2 = -3 the torque is (60, 0, -40).
        const float r1 = random.range(-5.0f, 5.0f);
        const float r2 = random.range(-5.0f, 5.0f);
        body->addRelativeTorque({-spin * r2, 0, -spin * r1});
    }
}

void show(const std::vector<engine::ObjectRef>& objects, bool shown) {
    for (const auto& object : objects)
        if (object) object->setActive(shown);
}

void listItem(Constants::ItemId kind) {
    if (UIController* hud = UIController::instence.get()) hud->InitialiseItem(kind);
}

void unlistItem(Constants::ItemId kind) {
    if (UIController* hud = UIController::instence.get()) hud->ItemDestroyed(kind);
}

void countTarget() {
    // The count drops before the completion check, which would otherwise still see the destroyed
    // target as standing.
    if (LevelsController* level = LevelsController::instence.get()) --level->wavesEnemy;
    checkLevel();
}

void checkLevel() {
    if (LevelsController* level = LevelsController::instence.get()) level->checkIsLevelComplete();
}

}  // namespace prop_break
