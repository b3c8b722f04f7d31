/*
 * Handles the "no" click by deactivating the popup's own object.
 */
#include "frontend/facebook.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"

void facebook::btnNo() { gameObject().setActive(false); }

STEADY_REGISTER(facebook) { r.method("btnNo", &facebook::btnNo); }
