/*
 * Installs a callback during static initialisation that turns each reported death into changes of
 * the level controller's counts.
 */
#include "soldiers/SoldierDeaths.h"

#include "level/LevelsController.h"
#include "platform/kit/npc/DamageReceiver.h"

void reportSoldierDeath(engine::kit::DamageReceiver& dead) {
    LevelsController* controller = LevelsController::instence.get();
    if (!controller) return;
    if (dead.friendly) {
        if (controller->levelsFriendly >= 1) {
            --controller->levelsFriendly;
            --controller->levelsStar;
        }
        return;
    }
    // Lowered before the check, so that the check sees this death.
    --controller->wavesEnemy;
    controller->checkIsLevelComplete();
}

namespace {
// Exists for the side effect of its initialiser; the value is not read.
[[maybe_unused]] const bool hooked = [] {
    engine::kit::DamageReceiver::setDeathReport(&reportSoldierDeath);
    return true;
}();
}  // namespace
