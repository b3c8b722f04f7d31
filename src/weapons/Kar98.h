#pragma once
#include "weapons/firearm.h"

// The bolt-action rifle: after each shot the bolt is cycled (and the casing flies); "Reload"
// inserts one cartridge at a time, and an empty magazine is refilled whole.
class Kar98 : public firearm {
public:
    weapon_fx::SoundClip boltactionSound, toReloadSound, reloadOnceSound, reloadLastSound;
    Clip boltactionAnim, toReloadAnim, reloadOnceAnim, reloadLastAnim;
    engine::ObjectRef clipShell;

protected:
    void fire() override;
    void reload() override;
    void readyExtras() override;

private:
    engine::Routine setreload(float waitTime);
    engine::Routine deactivateShell(float waitTime);

    engine::RoutineHandle cycle_;
};
