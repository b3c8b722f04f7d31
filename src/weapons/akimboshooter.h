#pragma once
#include "weapons/firearm.h"

// The twin pistols: one shot per shot clip, left and right in turn, each with its own sound,
// clip, muzzle and casing point. The crosshair stays while aiming; grenade and melee only while
// the pistols may fire.
class akimboshooter : public firearm {
public:
    weapon_fx::SoundSource fireAudioSource1, fireAudioSource2;
    Clip fireAnim1, fireAnim2;
    engine::ObjectRef shellPos1, shellPos2;
    engine::ObjectRef muzzleLeft, muzzlesmokeleft, muzzleRight, muzzlesmokeright;

    void doRetract() override;
    // Which side fires next: false for the left (side A).
    bool leftFiresNext() const { return !fireleft; }

protected:
    void fire() override;
    void reload() override;
    bool attachmentsNeedCanFire() const override { return true; }
    bool crosshairWhileAiming() const override { return true; }

private:
    engine::Routine setreload(float waitTime);

    bool fireleft = false;
};
