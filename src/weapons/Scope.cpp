#include "weapons/Scope.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/Image.h"

void Scope::start() {
    auto* image = getComponent<engine::ui::Image>();
    if (!image || !referenceObject) return;
    const auto* rack = referenceObject->getComponent<engine::kit::WeaponRack>();
    if (!rack) return;
    const int k = rack->firstWeapon;
    // A level may start with a gun that has no picture: the image keeps what it had.
    if (k < 0 || k >= static_cast<int>(scopes.size()) || !scopes[static_cast<size_t>(k)]) return;
    image->sprite = scopes[static_cast<size_t>(k)];
}

STEADY_REGISTER(Scope) { r.field("scopes", &Scope::scopes).field("referenceObject", &Scope::referenceObject); }
