/*
 * Does all its work in `awake`: the object is turned, its removal is scheduled, one clip is chosen
 * and started, and the blast goes out once. The blast gathers colliders into `reached_`, pushes
 * the bodies behind them and sends the damage message.
 */
#include "props/explosionForce.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

void explosionForce::awake() {
    transform().setEulerAngles(myrotation);
    runtime().destroy(gameObject(), waitTime);
    chooseSound();
    blast();
}

void explosionForce::chooseSound() {
    const int count = static_cast<int>(explodeSounds.size());
    if (count < 2) {
        // The pick skips the first clip, so it needs a second one to choose from.
        engine::Log::error("explosionForce on '" + gameObject().name() + "' needs at least two explodeSounds, has " +
                           std::to_string(count) + "; it stays silent");
        return;
    }
    // With 3 clips the index is 1 or 2; the upper bound has to be exclusive, since `count` is one
    // past the end.
    playing_ = explodeSounds[static_cast<size_t>(random().range(1, count))];
    pitch_ = 0.9f + 0.1f * random().value();
    if (auto* myaudio = getComponent<engine::AudioSource>()) {
        myaudio->clip = playing_;
        myaudio->pitch = pitch_;
        myaudio->Play();
    }
}

void explosionForce::blast() {
    const engine::Vec3 centre = transform().position();
    engine::PhysicsWorld::of(runtime()).overlapSphere(reached_, centre, radius);
    // Runs per collider, so a body with two colliders in the list is pushed twice. The message
    // goes out even for a collider without a body, and `damage` is not reduced by distance.
    for (engine::Collider* collider : reached_) {
        if (engine::Rigidbody* body = collider->attachedRigidbody())
            body->addExplosionForce(power, centre, radius, upwardsModifier);
        collider->gameObject().sendMessageUpwards("Damage", damage, engine::SendMode::DontRequireReceiver);
    }
    // The pointers are good for this pass only; clearing keeps the buffer but holds on to no
    // collider.
    reached_.clear();
}

STEADY_REGISTER(explosionForce) {
    r.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage)
        .field("explodeSounds", &explosionForce::explodeSounds)
        .field("myrotation", &explosionForce::myrotation);
}
