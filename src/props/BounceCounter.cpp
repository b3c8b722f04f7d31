/*
 * Counts contacts that begin while trackBounces is set; the collision's details are ignored.
 */
#include "props/BounceCounter.h"

#include "engine/Registration.h"

void BounceCounter::onCollisionEnter(const engine::Collision&) {
    if (trackBounces) ++bounces_;
}

STEADY_REGISTER(BounceCounter) {
    r.field("conn", &BounceCounter::conn).field("trackBounces", &BounceCounter::trackBounces);
}
