/*
 * Wears down by damage but breaks in update() rather than inside Damage(), so several hits in one
 * frame still give one break. The debris comes first, then breakExtras(), then the push, and the
 * object is destroyed last.
 */
#include "weapons/crate.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

void crate::Damage(float damage) { hitpoints -= damage; }

void crate::update() {
    if (broken_ || hitpoints > 0) return;
    // Set before anything is spawned, so a further update before the object is gone can't break it
    // twice.
    broken_ = true;
    const engine::Vec3 at = transform().position();
    if (spawnobject) runtime().instantiate(spawnobject->root(), at, transform().rotation());
    breakExtras();
    std::vector<engine::Collider*> reached;
    engine::PhysicsWorld::of(runtime()).overlapSphere(reached, at, radius);
    for (engine::Collider* collider : reached)
        if (engine::Rigidbody* body = collider->gameObject().getComponent<engine::Rigidbody>())
            body->addExplosionForce(power, at, radius, upwardsModifier);
    runtime().destroy(gameObject());
}

STEADY_REGISTER(crate) {
    r.field("hitpoints", &crate::hitpoints)
        .field("spawnobject", &crate::spawnobject)
        .field("radius", &crate::radius)
        .field("power", &crate::power)
        .method("Damage", &crate::Damage);
}
