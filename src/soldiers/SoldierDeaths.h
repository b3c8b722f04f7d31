#pragma once

namespace engine::kit {
class DamageReceiver;
}

// What a soldier's death (by another soldier, an explosion or any damage that is not the
// player's shot) means for the level: a friendly lost costs a star while any friendly is
// counted, an enemy lost is one target of the wave fewer and may complete it. Neither fails
// the level. The kit's damage receiver calls it once per soldier.
void reportSoldierDeath(engine::kit::DamageReceiver& dead);
