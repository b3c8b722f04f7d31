#pragma once
#include "engine/FieldCodec.h"
#include "engine/Object.h"

#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

// The settings accessors (volume, look sensitivity, sound), the prop kinds and their display
// names, the scene indices, the experience table, a second family of progress accessors keyed
// apart from PrefsManager's, the reset routine and the rewarded-ad reward handlers.
// Unlike PrefsManager's, these setters do not save to disk; the next flush of the store does.
class Constants {
public:
    enum class ItemId : std::int32_t {
        bottle,
        ceilingBulb,
        cup,
        Desk,
        Laptop,
        Melon,
        Watermelon,
        Pallet,
        MetalBarrell,
        woodenBarrel,
        plate,
        Plant,
        Rabbit,
        girl,
        TV,
        LCD,
        Vase,
        WoodenBox,
        smallVase,
    };

    // One row of the in-level item list.
    struct itemInfo {
        std::string itemName;
        ItemId itemId;
        engine::ObjectRef item;
        std::int32_t itemCount;
    };

    // Build indices of the scenes.
    enum class Scene { Splash = 0, MainMenu = 1, Gameplay = 2 };

    // Experience needed for each player level.
    static constexpr std::array<std::int32_t, 12> playerLevelExperience{0,    10,   110,   310,   500,   1000,
                                                                        2000, 5000, 10000, 15000, 20000, 5000000};

    static constexpr int defaultCoins = 100;
    static constexpr float defaultVolume = 1;
    static constexpr float defualtSensitivity = 2;
    static constexpr int isSound = 1;
    static constexpr std::string_view levelPref = "Level";
    static constexpr int totalStars = 3;
    static constexpr std::string_view levelStarPrefs = "star";

    static inline int selectedLevel = 0;
    static inline bool showActPanal = false;

    // Display names indexed by the numeric value of an ItemId.
    static const std::vector<std::string>& itemName();

    static int getCoins();
    static void setCoins(int value);  // stores max(value, 0)

    static bool getPlayedGameOnce();  // true only for a stored 1
    static void setPlayedGameOnce(bool value);

    static bool getIsSound();
    static void setIsSound(bool value);

    static float getVolume();
    static void setVolume(float value);

    static float getSensitivity();
    static void setSensitivity(float value);

    static int getPlayerXP();
    static void setPlayerXP(int value);  // adds value to the stored experience

    static int playerLevel();
    static bool isXpReached(int xplevel);

    static bool isLevelLocked(int levelNum);
    // Unlocks level levelNum + 1; false when it already was.
    static bool UnlockNextLevel(int levelNum);

    int GetLevelStars(int levelNumber) const;
    // Stores at most totalStars and returns what was stored.
    int setLevelStars(int levelNumber, int stars);

    // Clears the store but keeps the volume, sensitivity, rated flag, consent and played flag.
    static void DeletePrefs();

    // Main loop only (the ad events reach them through MainThreadHandleWork). A "cash" reward is
    // credited and closes the main menu's free-cash dialog; every reward, credited or not, puts
    // the time scale back to 1. A "cash" failure shows the "Oops" popup when the scenes have one.
    static void RewardedAd(engine::Runtime& runtime, std::string rewardType, int reward);
    static void RewardedAdFailedShow(engine::Runtime& runtime, std::string rewardType, int reward, bool UserClosedAd);
};

// Prop kinds are written by name in scene data ("itemid": "Vase").
std::span<const engine::EnumName<Constants::ItemId>> enumNames(Constants::ItemId);
