#include "platform/kit/player/CrosshairView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/ui/RectTransform.h"

namespace engine::kit {

void CrosshairView::update() {
    const float dt = time().deltaTime();
    const bool aiming = vitals && vitals->zoomed;
    // This stays ahead of the time check, so the crosshair still follows the aim while time stands
    // still.
    if (GameObject* shown = root.get(); shown && shown->activeSelf() == aiming) shown->setActive(!aiming);
    if (dt <= 0) return;

    const KitWeapon* weapon = rack ? rack->currentWeapon() : nullptr;
    // A changed start time marks a new shot, so one long burst of fire adds one kick per shot
    // seen.
    if (weapon && weapon->shotStartTime() != lastShot_) {
        lastShot_ = weapon->shotStartTime();
        kick_ += shotGap;
    }
    // The cap at 1 keeps a long frame from driving the kick negative.
    kick_ -= kick_ * std::min(1.0f, 8 * dt);
    float wanted = baseGap + kick_ + (weapon ? weapon->spread * spreadGap : 0);
    if (const PlayerMotor* body = motor.get()) {
        wanted += body->horizontalSpeed() * speedGap;
        if (!body->grounded()) wanted += airGap;
        // The factor shrinks the whole sum: 12 at rest plus 14 for one degree is 26, and 20.8
        // crouched.
        if (body->crouched() || body->prone()) wanted *= 0.8f;
    }
    gap_ += (wanted - gap_) * std::min(1.0f, easeSpeed * dt);
    if (ui::RectTransform* arm = up.get()) arm->anchoredPosition = {0, gap_};
    if (ui::RectTransform* arm = down.get()) arm->anchoredPosition = {0, -gap_};
    if (ui::RectTransform* arm = left.get()) arm->anchoredPosition = {-gap_, 0};
    if (ui::RectTransform* arm = right.get()) arm->anchoredPosition = {gap_, 0};
}

STEADY_REGISTER(CrosshairView) {
    r.field("root", &CrosshairView::root)
        .field("up", &CrosshairView::up)
        .field("down", &CrosshairView::down)
        .field("left", &CrosshairView::left)
        .field("right", &CrosshairView::right)
        .field("motor", &CrosshairView::motor)
        .field("vitals", &CrosshairView::vitals)
        .field("rack", &CrosshairView::rack)
        .field("baseGap", &CrosshairView::baseGap)
        .field("spreadGap", &CrosshairView::spreadGap)
        .field("speedGap", &CrosshairView::speedGap)
        .field("airGap", &CrosshairView::airGap)
        .field("shotGap", &CrosshairView::shotGap)
        .field("easeSpeed", &CrosshairView::easeSpeed);
}

}  // namespace engine::kit
