/*
 * Pins the mode: reading or setting it writes BottleThrow to `storedMode`, whatever value is
 * passed.
 */
#include "level/LevelBottleThrow.h"

#include "engine/Registration.h"

LevelMode LevelBottleThrow::mode() { return storedMode = LevelMode::BottleThrow; }
void LevelBottleThrow::setMode(LevelMode) { storedMode = LevelMode::BottleThrow; }

STEADY_REGISTER(LevelBottleThrow) { r.base<Level>(); }
