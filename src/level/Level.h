#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "level/LevelMode.h"

// A level's definition: its mode, star thresholds, waves, bullet allowance, headshot quota,
// rewards and the player's start pose. Pure scene data; the level controller reads it.
//
// The mode and the three times are virtual properties: the level kinds fix where each comes
// from, and the stored values below are what `Level` itself reports. All times are whole
// seconds of the level timer.
class Level : public engine::Behaviour {
public:
    struct Wave {
        engine::ObjectRef waveParent;  // the wave's content; activated to start the wave
        int Bottles = 0;               // targets to destroy to finish the wave
        int levelsFriendly = 0;
        int ThrowedBottles = 0;        // bottles that may land; only the first wave's counts

        static void describe(engine::FieldList<Wave>& f);
    };

    int BulletsForLevel = 0;
    LevelMode storedMode = LevelMode::TimeTrial;
    std::string LevelStartMessage;
    std::string ItemsList;
    std::vector<Wave> levelsWave;
    int headShotCount = 0;
    int rewardFor1HeadShot = 100;
    int rewardFor1SavedFriendly = 50;
    int cashFor1Star = 0;
    engine::ObjectRef playerStartPosition;
    int storedLevelTime = 0;
    int storedTime3Star = 0;
    int storedTime2Star = 0;

    virtual LevelMode mode() { return storedMode; }
    virtual void setMode(LevelMode value) { storedMode = value; }
    // Where the level timer starts.
    virtual int levelTime() { return storedLevelTime; }
    virtual void setLevelTime(int value) { storedLevelTime = value; }
    // The timer value at which the player drops from 3 stars to 2.
    virtual int time3Star() { return storedTime3Star; }
    virtual void setTime3Star(int value) { storedTime3Star = value; }
    // The timer value at which the player drops to 1 star.
    virtual int time2Star() { return storedTime2Star; }
    virtual void setTime2Star(int value) { storedTime2Star = value; }
};
