#include "level/LevelFreeTime.h"

#include "engine/Registration.h"

// Each read also writes the stored value of Level, so the base fields agree with this kind's.
LevelMode LevelFreeTime::mode() { return storedMode = LevelMode::FreeTime; }
void LevelFreeTime::setMode(LevelMode) { storedMode = LevelMode::FreeTime; }
int LevelFreeTime::levelTime() { return storedLevelTime = 0; }
void LevelFreeTime::setLevelTime(int) { storedLevelTime = 0; }
int LevelFreeTime::time3Star() { return storedTime3Star = timeFor3Star; }
void LevelFreeTime::setTime3Star(int) { storedTime3Star = timeFor3Star; }
int LevelFreeTime::time2Star() { return storedTime2Star = timeFor2Star; }
void LevelFreeTime::setTime2Star(int) { storedTime2Star = timeFor2Star; }

STEADY_REGISTER(LevelFreeTime) {
    r.base<Level>()
        .field("timeFor3Star", &LevelFreeTime::timeFor3Star)
        .field("timeFor2Star", &LevelFreeTime::timeFor2Star);
}
