#pragma once
#include "weapons/firearm.h"

// The pump shotgun: a pump after every shot but the last, and cartridges loaded one at a time,
// with one ending when cartridges were left and another, which ejects the last casing, from
// empty. `handshell` is the cartridge shown in the hand while loading.
class trenchgun : public firearm {
public:
    weapon_fx::SoundClip pumpSound, reloadonceSound, reloadlast2Sound;
    Clip toreloadAnim, reloadonceAnim, reloadlastAnim, reloadlast2Anim, pumpAnim;
    engine::ObjectRef handshell;

protected:
    void fire() override;
    void reload() override;
    void readyExtras() override;
    bool readyShowsCrosshair() const override { return false; }

private:
    engine::Routine setfire();
    engine::Routine setreload(bool fromEmpty);

    engine::RoutineHandle cycle_;
};
