/*
 * Ties the members of a level and its waves to the keys scene data uses, so a key renamed here no
 * longer matches existing scenes.
 */
#include "level/Level.h"

#include "engine/Registration.h"

void Level::Wave::describe(engine::FieldList<Wave>& f) {
    f.field("waveParent", &Wave::waveParent)
        .field("Bottles", &Wave::Bottles)
        .field("levelsFriendly", &Wave::levelsFriendly)
        .field("ThrowedBottles", &Wave::ThrowedBottles);
}

STEADY_REGISTER(Level) {
    // "mode", "levelTime", "time3Star" and "time2Star" are bound to the stored members, not to the
    // virtual setters, so a level kind that overrides a getter can still answer with another
    // value.
    r.field("BulletsForLevel", &Level::BulletsForLevel)
        .field("mode", &Level::storedMode)
        .field("LevelStartMessage", &Level::LevelStartMessage)
        .field("ItemsList", &Level::ItemsList)
        .field("levelsWave", &Level::levelsWave)
        .field("headShotCount", &Level::headShotCount)
        .field("rewardFor1HeadShot", &Level::rewardFor1HeadShot)
        .field("rewardFor1SavedFriendly", &Level::rewardFor1SavedFriendly)
        .field("cashFor1Star", &Level::cashFor1Star)
        .field("playerStartPosition", &Level::playerStartPosition)
        .field("levelTime", &Level::storedLevelTime)
        .field("time3Star", &Level::storedTime3Star)
        .field("time2Star", &Level::storedTime2Star);
}
