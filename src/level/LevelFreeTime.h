#pragma once
#include "level/Level.h"

// A count-up level: the timer runs up from 0 without limit; the thresholds are elapsed times.
class LevelFreeTime : public Level {
public:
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
