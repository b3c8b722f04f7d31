#pragma once
#include "weapons/firearm.h"

// The rocket launcher: each shot launches a copy of `projectile`; it reloads only when empty,
// never by the button. Grenade and melee only while it may fire.
class panzershreck : public firearm {
public:
    Template projectile;
    engine::ObjectRef projectilePos;

protected:
    void fire() override;
    void reload() override;
    bool reloadButtonWorks() const override { return false; }
    bool attachmentsNeedCanFire() const override { return true; }
    bool usesResolver() const override { return false; }

private:
    engine::Routine setreload(float waitTime);
};
