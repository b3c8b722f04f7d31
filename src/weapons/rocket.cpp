/*
 * Starts its own lifetime timer on waking, then pushes itself every frame until a collision swaps
 * it for an explosion.
 */
#include "weapons/rocket.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/physics/Rigidbody.h"

void rocket::awake() { runtime().destroy(gameObject(), waitTime); }

void rocket::update() {
    if (auto* body = getComponent<engine::Rigidbody>()) body->addRelativeForce({0, 0, speed});
}

void rocket::onCollisionEnter(const engine::Collision&) {
    if (exploded_) return;  // one blast, even when several contacts arrive in one step
    exploded_ = true;
    // The blast takes no rotation from the rocket, so it stands upright however the rocket was
    // flying.
    if (explosion) runtime().instantiate(explosion->root(), transform().position(), engine::quatIdentity());
    runtime().destroy(gameObject());
}

STEADY_REGISTER(rocket) {
    r.field("speed", &rocket::speed).field("explosion", &rocket::explosion).field("waitTime", &rocket::waitTime);
}
