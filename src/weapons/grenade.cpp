/*
 * Goes off by two routes, the fuse routine begun in start() and the hit point check in update(),
 * which both end in explode(). Damage() only subtracts, so a hit takes effect at the next update.
 */
#include "weapons/grenade.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

void grenade::start() { startRoutine(fuse()); }

engine::Routine grenade::fuse() {
    co_await engine::seconds(waitTime);
    explode();
}

void grenade::Damage(float damage) { hitpoints -= damage; }

void grenade::update() {
    if (hitpoints <= 0) explode();
}

// Its own blast reaches it too; it goes off once.
void grenade::explode() {
    if (exploded_) return;
    exploded_ = true;
    // Raised one unit along the world's y axis, without regard to the grenade's tilt.
    if (explosion)
        runtime().instantiate(explosion->root(), transform().position() + engine::Vec3(0, 1, 0), transform().rotation());
    runtime().destroy(gameObject());
}

STEADY_REGISTER(grenade) {
    r.field("explosion", &grenade::explosion)
        .field("waitTime", &grenade::waitTime)
        .field("hitpoints", &grenade::hitpoints)
        .method("Damage", &grenade::Damage);
}
