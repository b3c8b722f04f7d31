#pragma once
#include "weapons/firearm.h"

// The belt-fed machine gun: one shot per playback of the shot clip while "Fire1" is held, a
// casing with each; the last cartridges of the belt vanish from the model as they are fired.
// A reload swaps the belt (a shorter clip when 1 to 3 cartridges are left). Grenade and melee
// only while it may fire; aiming does not tighten the spread.
class MG42Shooter : public firearm {
public:
    engine::ObjectRef bullet1, bullet2, bullet3, bullet4, bullet5;
    Clip reload2Anim;

    MG42Shooter() { recoil = 5; }

    void doRetract() override;

protected:
    void fire() override;
    void reload() override;
    bool attachmentsNeedCanFire() const override { return true; }
    bool aimSetsSpread() const override { return false; }
    bool dryClickHeld() const override { return buttonHeld("Fire1"); }
    void afterRotation() override;

private:
    engine::Routine setreload(float waitTime);
    static void show(const engine::ObjectRef& cartridge, bool shown);

    engine::ObjectRef nextbullet;
};
