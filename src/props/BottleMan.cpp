/*
 * Activates throwUiObj at start when isMan is set and the reference resolves.
 */
#include "props/BottleMan.h"

#include "engine/Registration.h"

void BottleMan::start() {
    if (isMan && throwUiObj) throwUiObj->setActive(true);
}

STEADY_REGISTER(BottleMan) { r.field("isMan", &BottleMan::isMan).field("throwUiObj", &BottleMan::throwUiObj); }
