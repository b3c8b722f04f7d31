/*
 * Registers the marker type with no fields; the cast to void keeps the unused `r` from raising a
 * warning.
 */
#include "level/ED.h"

#include "engine/Registration.h"

STEADY_REGISTER(ED) { (void)r; }
