/*
 * Registers the type without fields; the cast marks r as deliberately unused.
 */
#include "props/Ball.h"

#include "engine/Registration.h"

STEADY_REGISTER(Ball) { (void)r; }
