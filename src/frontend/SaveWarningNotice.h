#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

// The menu's word to the player that progress is not reaching the disk (a full phone, a read-only
// folder): `notice`, an object holding a Text, is shown while the saved progress cannot be
// written and hidden once it can again. The saves themselves wait in memory meanwhile.
class SaveWarningNotice : public engine::Behaviour {
public:
    engine::ObjectRef notice;

protected:
    void start() override;
    void update() override;

private:
    void show(bool failing);
};
