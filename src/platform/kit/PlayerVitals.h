#pragma once
#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace engine::kit {

// The player's hit points. Damage brings them down to 0 at the lowest; the first time they get
// there `onDeath` is raised, once: the game decides what the death means (the level binds its
// failure to it).
class PlayerVitals : public Behaviour {
public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    Event onDeath;

    // Ignores anything but a positive finite amount, and every hit after death.
    void ApplyDamage(float damage);
    // Up to `maximumHitPoints`; the dead stay dead.
    void HealPlayer(float amount);
    bool isDead() const { return dead_; }

private:
    bool dead_ = false;
};

}  // namespace engine::kit
