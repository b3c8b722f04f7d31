/*
 * Gives each item of progress its own key in the preference store. Getters pass through readInt or
 * readString with the default for a missing key, setters through saveInt or saveString, which
 * write and flush in one step. Values kept per level or per weapon build their key from a prefix,
 * the number and a suffix. Cash and grenades are the exception among the setters: they take a
 * change and add it to what the getter reports.
 */
#include "core/PrefsManager.h"

#include "core/SaturatingAdd.h"
#include "platform/prefs/Prefs.h"

namespace {

// The suffix keeps values of the same level apart: level 3 has "Level3Stars" and "Level3BestTime",
// and neither meets the plain "Level3" that Constants uses.
std::string indexed(std::string_view prefix, int index, std::string_view suffix) {
    std::string key(prefix);
    key += std::to_string(index);
    key += suffix;
    return key;
}

// The flush covers the whole store, so a setting changed through Constants and not yet saved is
// written along with this value.
void saveInt(std::string_view key, int value) {
    auto& store = engine::Prefs::store();
    store.setInt(key, value);
    store.flush();
}

void saveString(std::string_view key, std::string_view value) {
    auto& store = engine::Prefs::store();
    store.setString(key, value);
    store.flush();
}

int readInt(std::string_view key, int defaultValue) { return engine::Prefs::store().getInt(key, defaultValue); }

std::string readString(std::string_view key, std::string_view defaultValue) {
    return engine::Prefs::store().getString(key, defaultValue);
}

// These texts are the save format: after a change to a prefix or suffix, values saved under the
// old key are no longer found and the getters fall back to their defaults.
std::string currentLevelStatusKey(int index) { return indexed("CurrentLevel", index, "Status"); }
std::string levelCompleteStatusKey(int index) { return indexed("Level", index, "CompleteStatus"); }
std::string levelBestTimeKey(int level) { return indexed("Level", level, "BestTime"); }
std::string levelStarsKey(int level) { return indexed("Level", level, "Stars"); }
std::string gunStatusKey(int gunID) { return indexed("SetGun", gunID, "Status"); }
std::string secondaryStatusKey(int gunID) { return indexed("SetSecondary", gunID, "Status"); }

constexpr std::string_view currentLevelKey = "CurrentLevel";
constexpr std::string_view selectedGunKey = "SelectedGun";
constexpr std::string_view selectedSecondaryKey = "SelectedSecondaryGun";
constexpr std::string_view totalCashKey = "PlayerTotalCash";
constexpr std::string_view grenadesKey = "Grenades";
constexpr std::string_view firstTimePlayerKey = "FirstTimePlayer";

}  // namespace

int PrefsManager::getCurrentLevel() { return readInt(currentLevelKey, 0); }
void PrefsManager::setCurrentLevel(int index) { saveInt(currentLevelKey, index); }

std::string PrefsManager::getCurrentLevelStatus(int index) { return readString(currentLevelStatusKey(index), ""); }
void PrefsManager::setCurrentLevelStatus(int index, std::string_view status) {
    saveString(currentLevelStatusKey(index), status);
}

std::string PrefsManager::getLevelCompleteStatus(int index) {
    // A level never written reads as the text "Null", whereas the other status getters return an
    // empty text.
    return readString(levelCompleteStatusKey(index), "Null");
}
void PrefsManager::setLevelCompleteStatus(int index, std::string_view status) {
    saveString(levelCompleteStatusKey(index), status);
}

int PrefsManager::getLevelBestTime(int level) { return readInt(levelBestTimeKey(level), 0); }
void PrefsManager::setLevelBestTime(int level, int second) { saveInt(levelBestTimeKey(level), second); }

int PrefsManager::getLevelsStars(int level) { return readInt(levelStarsKey(level), 0); }
void PrefsManager::setLevelsStars(int level, int stars) { saveInt(levelStarsKey(level), stars); }

// With nothing saved the selected gun is 1, while the secondary one starts at 0.
int PrefsManager::getSelectedGun() { return readInt(selectedGunKey, 1); }
void PrefsManager::setSelectedGun(int index) { saveInt(selectedGunKey, index); }

int PrefsManager::getSelectedSecondary() { return readInt(selectedSecondaryKey, 0); }
void PrefsManager::setSelectedSecondary(int index) { saveInt(selectedSecondaryKey, index); }

std::string PrefsManager::getGunStatus(int gunID) { return readString(gunStatusKey(gunID), ""); }
void PrefsManager::setGunStatus(int gunID, std::string_view status) { saveString(gunStatusKey(gunID), status); }

std::string PrefsManager::getSecondaryStatus(int gunID) { return readString(secondaryStatusKey(gunID), ""); }
void PrefsManager::setSecondaryStatus(int gunID, std::string_view status) {
    saveString(secondaryStatusKey(gunID), status);
}

int PrefsManager::getTotalCash() { return readInt(totalCashKey, 0); }
// A balance of 100 and an amount of -30 store 70; the sum stops at the ends of the int range.
void PrefsManager::setTotalCash(int amount) { saveInt(totalCashKey, saturatingAdd(getTotalCash(), amount)); }

int PrefsManager::getGrenadesAmount() { return readInt(grenadesKey, 3); }
// The getter's default of 3 is also the base of the first change: using one grenade with nothing
// saved stores 2.
void PrefsManager::setGrenadesAmount(int amount) { saveInt(grenadesKey, saturatingAdd(getGrenadesAmount(), amount)); }

std::string PrefsManager::getFirstTimePlay() { return readString(firstTimePlayerKey, ""); }
void PrefsManager::setFirstTimePlay(std::string_view status) { saveString(firstTimePlayerKey, status); }
