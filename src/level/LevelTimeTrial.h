#pragma once
#include "level/Level.h"

// A countdown level: the timer runs down from `levelsTime` and the level fails at zero. Its
// mode and times come from its own fields; the properties cannot change them.
class LevelTimeTrial : public Level {
public:
    int levelsTime = 0;
    int timeFor3Star = 0;
    int timeFor2Star = 0;

    LevelMode mode() override;
    void setMode(LevelMode) override;
    int levelTime() override;
    void setLevelTime(int) override;
    int time3Star() override;
    void setTime3Star(int) override;
    int time2Star() override;
    void setTime2Star(int) override;
};
