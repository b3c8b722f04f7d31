/*
 * Passes this component's enabled or disabled state on to the assigned objects in `butons`,
 * skipping empty entries.
 */
#include "frontend/MenuEnable.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"

void MenuEnable::onEnable() { setAll(true); }

void MenuEnable::onDisable() { setAll(false); }

void MenuEnable::setAll(bool shown) {
    for (const auto& object : butons)
        if (object) object->setActive(shown);
}

STEADY_REGISTER(MenuEnable) { r.field("butons", &MenuEnable::butons); }
