#include "platform/kit/PlayerVitals.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"

namespace engine::kit {

void PlayerVitals::ApplyDamage(float damage) {
    if (dead_ || !std::isfinite(damage) || damage <= 0) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
    if (hitPoints > 0) return;
    dead_ = true;
    onDeath.invoke();
}

void PlayerVitals::HealPlayer(float amount) {
    if (dead_ || !std::isfinite(amount) || amount <= 0) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

STEADY_REGISTER(PlayerVitals) {
    r.field("hitPoints", &PlayerVitals::hitPoints)
        .field("maximumHitPoints", &PlayerVitals::maximumHitPoints)
        .field("onDeath", &PlayerVitals::onDeath)
        .method("ApplyDamage", &PlayerVitals::ApplyDamage)
        .method("HealPlayer", &PlayerVitals::HealPlayer);
}

}  // namespace engine::kit
