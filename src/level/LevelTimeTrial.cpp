/*
 * Answers the mode and times from this kind's own fields, and the setters ignore their argument.
 */
#include "level/LevelTimeTrial.h"

#include "engine/Registration.h"

// Each read also writes the stored value of Level, so the base fields agree with this kind's.
LevelMode LevelTimeTrial::mode() { return storedMode = LevelMode::TimeTrial; }
void LevelTimeTrial::setMode(LevelMode) { storedMode = LevelMode::TimeTrial; }
int LevelTimeTrial::levelTime() { return storedLevelTime = levelsTime; }
// With `levelsTime` at 60, setting 90 stores 60 again, so the base field cannot drift from the
// value the getter reports.
void LevelTimeTrial::setLevelTime(int) { storedLevelTime = levelsTime; }
int LevelTimeTrial::time3Star() { return storedTime3Star = timeFor3Star; }
void LevelTimeTrial::setTime3Star(int) { storedTime3Star = timeFor3Star; }
int LevelTimeTrial::time2Star() { return storedTime2Star = timeFor2Star; }
void LevelTimeTrial::setTime2Star(int) { storedTime2Star = timeFor2Star; }

STEADY_REGISTER(LevelTimeTrial) {
    // Registers Level as the base, then adds the three fields that the overrides read.
    r.base<Level>()
        .field("levelsTime", &LevelTimeTrial::levelsTime)
        .field("timeFor3Star", &LevelTimeTrial::timeFor3Star)
        .field("timeFor2Star", &LevelTimeTrial::timeFor2Star);
}
