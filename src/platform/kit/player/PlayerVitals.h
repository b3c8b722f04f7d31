#pragma once
#include <limits>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::kit {

class InputState;
class WeaponRack;

// The player's hit points, aim-down-sights state and use action.
//
// Damage brings the hit points down to 0 at the lowest; the first time they get there `onDeath`
// is raised, once: the game decides what the death means (the level binds its failure to it).
// A hit from a known place also records where it came from, for the screen's damage edge.
//
// Aiming: while the input state asks to aim and the weapon in hand can (it is out, not
// reloading and not being switched), `zoomed` is set and the rack shows the scope picture for
// a weapon flagged for it. Use: a press sends "CommandNPC" up the hierarchy of whatever lies
// within `useDistance` straight ahead of `view`, so a friendly soldier's body part can pass it
// to that soldier. Limbs are thin: when the ray meets nothing, a sphere of `useRadius` swept
// along it finds a body the crosshair is just beside.
class PlayerVitals : public Behaviour {
public:
    static constexpr const char* useMessage = "CommandNPC";

    float hitPoints = 100;
    float maximumHitPoints = 100;
    Event onDeath;
    Ref<InputState> input;
    Ref<WeaponRack> weaponRack;
    ObjectRef weaponObj;  // the weapon holder
    ObjectRef view;       // where the use ray starts (the main camera)
    float useDistance = 2.5f;
    float useRadius = 0.3f;
    bool zoomed = false;
    bool bodyRootRemoved = false;

    // Ignores anything but a positive finite amount, and every hit after death.
    void ApplyDamage(float damage);
    // The same, from a source at `from` (world position).
    void ApplyDamageFrom(float damage, const Vec3& from);
    // Up to `maximumHitPoints`; the dead stay dead.
    void HealPlayer(float amount);
    bool isDead() const { return dead_; }
    // What a use press now would reach: the object the use ray meets, or failing that the swept
    // sphere; null when nothing is in reach. The touch HUD asks it to show its ORDER button only
    // when a press would land on someone.
    GameObject* useTarget() const;

    // Game time of the frame the latest hit landed in.
    double lastDamageTime() const { return lastDamage_; }
    // Unit direction from the player to where the latest hit came from, flat on the ground;
    // zero when it came from nowhere in particular.
    Vec3 damageDirection() const { return damageDirection_; }

protected:
    void update() override;
    void onDisable() override;

private:
    void take(float damage);
    void updateAiming();
    void use();

    double lastDamage_ = -std::numeric_limits<double>::infinity();
    Vec3 damageDirection_{0};
    bool dead_ = false;
    bool useWasHeld_ = false;
    bool hitPending_ = false;
};

}  // namespace engine::kit
