/*
 * Asks once, at start, for destruction after the delay held then.
 */
#include "weapons/waitAndDestroy.h"

#include "engine/Registration.h"
#include "engine/Runtime.h"

void waitAndDestroy::start() { runtime().destroy(gameObject(), waitTime); }

STEADY_REGISTER(waitAndDestroy) { r.field("waitTime", &waitAndDestroy::waitTime); }
