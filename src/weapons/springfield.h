#pragma once
#include "weapons/firearm.h"

// The second bolt-action rifle: a bolt cycle after each shot, and every reload goes a cartridge
// at a time, ending on a closing step that inserts nothing.
class springfield : public firearm {
public:
    weapon_fx::SoundClip boltactionSound, toReloadSound, reloadOnceSound, reloadLastSound;
    Clip boltactionAnim, toReloadAnim, reloadOnceAnim, reloadLastAnim;

protected:
    void fire() override;
    void reload() override;

private:
    engine::Routine setreload();

    engine::RoutineHandle cycle_;
};
