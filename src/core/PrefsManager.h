#pragma once
#include <string>
#include <string_view>

// The saved progress the game plays with: the level to start, which levels are open and finished,
// best times and stars, owned and selected weapons, cash, grenades and the first-run marker.
// Every setter saves to disk at once, so progress survives the app being killed right after.
class PrefsManager {
public:
    // Status texts, stored and compared exactly (case-sensitive).
    static constexpr std::string_view locked = "Locked";
    static constexpr std::string_view unLocked = "Unlocked";
    static constexpr std::string_view completed = "Completed";
    static constexpr std::string_view yes = "Yes";
    static constexpr std::string_view no = "No";

    PrefsManager() = delete;

    static int getCurrentLevel();
    static void setCurrentLevel(int index);

    static std::string getCurrentLevelStatus(int index);
    static void setCurrentLevelStatus(int index, std::string_view status);

    static std::string getLevelCompleteStatus(int index);
    static void setLevelCompleteStatus(int index, std::string_view status);

    static int getLevelBestTime(int level);
    static void setLevelBestTime(int level, int second);

    static int getLevelsStars(int level);
    static void setLevelsStars(int level, int stars);

    static int getSelectedGun();
    static void setSelectedGun(int index);

    static int getSelectedSecondary();
    static void setSelectedSecondary(int index);

    static std::string getGunStatus(int gunID);
    static void setGunStatus(int gunID, std::string_view status);

    static std::string getSecondaryStatus(int gunID);
    static void setSecondaryStatus(int gunID, std::string_view status);

    static int getTotalCash();
    // Adds `amount` (negative spends) to the balance; no floor.
    static void setTotalCash(int amount);

    static int getGrenadesAmount();
    // Adds `amount` (negative consumes) to the count; no floor.
    static void setGrenadesAmount(int amount);

    static std::string getFirstTimePlay();
    static void setFirstTimePlay(std::string_view status);
};
