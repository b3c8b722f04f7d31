#include "core/Constants.h"

#include "core/MessagePopups.h"
#include "core/PrefsManager.h"
#include "core/SaturatingAdd.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>

namespace {

constexpr std::string_view coinsKey = "Coins";
constexpr std::string_view playedGameOnceKey = "playedGameOnce";
constexpr std::string_view soundKey = "Sound";
constexpr std::string_view volumeKey = "Volume";
constexpr std::string_view sensitivityKey = "Sensitivity";
constexpr std::string_view playerXPKey = "playerXP";
constexpr std::string_view consentKey = "isConsentYes";
constexpr std::string_view ratedKey = "isRated";

constexpr int defaultPlayerXP = 10;

engine::PreferenceStore& store() { return engine::Prefs::store(); }

// The index is a long long so that UnlockNextLevel can pass levelNum + 1 even for the largest int
// without overflow. "Level" and 3 give "Level3".
std::string indexed(std::string_view prefix, long long index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

}  // namespace

// The order must follow ItemId, since callers index by its numeric value: Desk is 3 and gives
// "DESK LAMP". A new kind needs its name at the same position here.
const std::vector<std::string>& Constants::itemName() {
    static const std::vector<std::string> names{
        "BOTTLE", "CEILING BULB", "CUP",           "DESK LAMP",  "LAPTOP",     "MELON",         "WATERMELON",
        "PALLET", "METAL BARREL", "WOODEN BARREL", "PLATE",      "PLANT",      "RABBIT STATUE", "GIRL STATUE",
        "TV",     "LCD",          "VASE",          "WOODEN BOX", "SMALL VASE",
    };
    return names;
}

int Constants::getCoins() { return store().getInt(coinsKey, defaultCoins); }
void Constants::setCoins(int value) { store().setInt(coinsKey, std::max(value, 0)); }

bool Constants::getPlayedGameOnce() { return store().getInt(playedGameOnceKey, 0) == 1; }
void Constants::setPlayedGameOnce(bool value) { store().setInt(playedGameOnceKey, value ? 1 : 0); }

// Any stored value but 0 counts as on, while the played flag above accepts only a 1.
bool Constants::getIsSound() { return store().getInt(soundKey, isSound) != 0; }
void Constants::setIsSound(bool value) { store().setInt(soundKey, value ? 1 : 0); }

float Constants::getVolume() { return store().getFloat(volumeKey, defaultVolume); }
void Constants::setVolume(float value) { store().setFloat(volumeKey, value); }

float Constants::getSensitivity() { return store().getFloat(sensitivityKey, defualtSensitivity); }
void Constants::setSensitivity(float value) { store().setFloat(sensitivityKey, value); }

int Constants::getPlayerXP() { return store().getInt(playerXPKey, defaultPlayerXP); }
// The sum starts from 0, not from the default experience the getter reports.
void Constants::setPlayerXP(int value) {
    // With nothing stored, a gain of 25 stores 25 and not 35.
    store().setInt(playerXPKey, saturatingAdd(store().getInt(playerXPKey, 0), value));
}

// Finds the first threshold above the experience and returns the index before it, so the table
// must stay in ascending order. The default 10 passes 0 and 10 but not 110, which gives level 1. A
// negative experience gives -1.
int Constants::playerLevel() {
    const int experience = getPlayerXP();
    for (std::size_t i = 0; i < playerLevelExperience.size(); ++i)
        if (playerLevelExperience[i] > experience) return static_cast<int>(i) - 1;
    return static_cast<int>(playerLevelExperience.size()) - 1;
}

bool Constants::isXpReached(int xplevel) { return playerLevel() >= xplevel; }

bool Constants::isLevelLocked(int levelNum) {
    // Level 0 needs no stored unlock, so an empty store still has one level open.
    if (levelNum == 0) return false;
    return store().getInt(indexed(levelPref, levelNum), 0) == 0;
}

// True only for the call that really opens the level, so a caller can tell a new unlock from a
// repeat. UnlockNextLevel(0) writes "Level1", the key isLevelLocked(1) reads.
bool Constants::UnlockNextLevel(int levelNum) {
    const std::string key = indexed(levelPref, static_cast<long long>(levelNum) + 1);
    if (store().getInt(key, 0) != 0) return false;
    store().setInt(key, 1);
    return true;
}

int Constants::GetLevelStars(int levelNumber) const { return store().getInt(indexed(levelStarPrefs, levelNumber), 0); }

int Constants::setLevelStars(int levelNumber, int stars) {
    const int stored = std::min(stars, totalStars);
    store().setInt(indexed(levelStarPrefs, levelNumber), stored);
    return stored;
}

void Constants::DeletePrefs() {
    // What must outlive the reset is read before deleteAll and written back after it; a further
    // value to keep needs both steps.
    const int consent = store().getInt(consentKey, 1);
    const bool rated = store().getInt(ratedKey, 0) == 1;
    const bool playedOnce = getPlayedGameOnce();
    const float volume = getVolume();
    const float sensitivity = getSensitivity();

    store().deleteAll();

    setVolume(volume);
    setSensitivity(sensitivity);
    store().setInt(ratedKey, rated ? 1 : 0);
    store().setInt(consentKey, consent);
    setPlayedGameOnce(playedOnce);
    // A reset is progress like any other: saved at once, so a crash cannot bring the old back.
    store().flush();
}

// The main menu is a later module than this one, so its controller is reached by type name.
void Constants::RewardedAd(engine::Runtime& runtime, std::string rewardType, int reward) {
    if (rewardType == "cash") {
        // Despite its name this adds the reward to the balance, and it flushes the store.
        PrefsManager::setTotalCash(reward);
        engine::Log::info("Reward: " + std::to_string(reward) + " cash");
        // The walk only remembers the first match, and the menu is called once the walk is over,
        // so its handler does not run in the middle of the iteration.
        engine::Behaviour* menu = nullptr;
        runtime.forEachLiveComponent(false, [&](engine::Behaviour& b) {
            if (!menu && b.typeName() == "MainUIController") menu = &b;
        });
        if (menu) menu->call("OnGetReward");
    }
    runtime.setTimeScale(1);
}

void Constants::RewardedAdFailedShow(engine::Runtime& runtime, std::string rewardType, [[maybe_unused]] int reward,
                                     bool UserClosedAd) {
    if (rewardType == "cash") {
        const std::string text = UserClosedAd ? "Watch complete Ad To Get Reward" : "Ads Not Avaiable Try Agiain Later";
        engine::Log::warning("Oops: " + text);
        if (MessagePopups* popups = MessagePopups::of(runtime)) popups->ShowPopup("popup", "Oops", text, false);
    }
    runtime.setTimeScale(1);
}

// The unnamed parameter only selects the overload for this enum. The texts are the spellings scene
// data uses, so changing one, even "MetalBarrell", breaks the data that names it.
std::span<const engine::EnumName<Constants::ItemId>> enumNames(Constants::ItemId) {
    using Id = Constants::ItemId;
    static constexpr engine::EnumName<Id> names[] = {
        {"bottle", Id::bottle},         {"ceilingBulb", Id::ceilingBulb}, {"cup", Id::cup},
        {"Desk", Id::Desk},             {"Laptop", Id::Laptop},           {"Melon", Id::Melon},
        {"Watermelon", Id::Watermelon}, {"Pallet", Id::Pallet},           {"MetalBarrell", Id::MetalBarrell},
        {"woodenBarrel", Id::woodenBarrel}, {"plate", Id::plate},         {"Plant", Id::Plant},
        {"Rabbit", Id::Rabbit},         {"girl", Id::girl},               {"TV", Id::TV},
        {"LCD", Id::LCD},               {"Vase", Id::Vase},               {"WoodenBox", Id::WoodenBox},
        {"smallVase", Id::smallVase},
    };
    return names;
}
