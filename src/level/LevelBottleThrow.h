#pragma once
#include "level/Level.h"

// A bottle-throwing level: no level timer; its times are the stored values of Level.
class LevelBottleThrow : public Level {
public:
    LevelMode mode() override;
    void setMode(LevelMode) override;
};
