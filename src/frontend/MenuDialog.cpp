/*
 * Switches the active state of its own object through two methods registered for calls by name.
 */
#include "frontend/MenuDialog.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"

void MenuDialog::Open() { gameObject().setActive(true); }

void MenuDialog::Close() { gameObject().setActive(false); }

STEADY_REGISTER(MenuDialog) { r.method("Open", &MenuDialog::Open).method("Close", &MenuDialog::Close); }
