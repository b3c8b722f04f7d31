/*
 * Checks the static settings and progress in Constants against a preference store: levels derived
 * from experience, coins, sound, unlocks, stars, the full reset and the outcome of rewarded ads.
 * Most tests open a ScopedPrefs, act through Constants and read the raw key back, which pins both
 * key names and stored values. The Constants setters leave their writes pending until a flush,
 * while PrefsManager, which shares the store, saves at once. Tests about persistence therefore
 * open the file again through a second PreferenceStore.
 */
#include "core/Constants.h"

#include "core/PrefsManager.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using engine::LogCapture;
using engine::PreferenceStore;
using engine::ScopedPrefs;
using testing_support::TempDir;

namespace {

constexpr int intMax = std::numeric_limits<int>::max();

TEST(Constants, PlayerLevelIsTheLastThresholdNotAboveTheExperience) {
    struct Case {
        std::optional<int> experience;
        int level;
    };
    // The values sit on both sides of a threshold, such as 9 and 10 or 309 and 310. With nothing
    // stored the level is 1, because the experience then reads as 10. Level 11 is the top even for
    // the largest int, and negative experience gives -1.
    const Case cases[] = {
        {{}, 1},     {0, 0},     {9, 0},      {10, 1},       {109, 1},      {110, 2},     {309, 2},
        {310, 3},    {19999, 9}, {20000, 10}, {4999999, 10}, {5000000, 11}, {intMax, 11}, {-1, -1},
    };
    for (const auto& c : cases) {
        ScopedPrefs prefs;
        if (c.experience) prefs.store().setInt("playerXP", *c.experience);
        SCOPED_TRACE(c.experience ? std::to_string(*c.experience) : "no experience stored");
        EXPECT_EQ(Constants::playerLevel(), c.level);
        // The level found must count as reached and the next one must not, which keeps isXpReached
        // in step with playerLevel.
        EXPECT_TRUE(Constants::isXpReached(c.level));
        EXPECT_FALSE(Constants::isXpReached(c.level + 1));
    }
}

// With the key absent, the getter reports 10 but the setter adds to 0, so adding 5 gives 5 and not
// 15. The level reads 0 until a second 5 brings the total to 10.
TEST(Constants, ExperienceSetterAddsToTheStoredValueStartingFromZero) {
    ScopedPrefs prefs;
    EXPECT_EQ(Constants::getPlayerXP(), 10);
    Constants::setPlayerXP(5);
    EXPECT_EQ(Constants::getPlayerXP(), 5);
    EXPECT_EQ(Constants::playerLevel(), 0);
    Constants::setPlayerXP(5);
    EXPECT_EQ(Constants::getPlayerXP(), 10);
    EXPECT_EQ(Constants::playerLevel(), 1);

    // The sum saturates: intMax - 1 plus 5 stays at intMax instead of wrapping to a negative
    // number.
    prefs.store().setInt("playerXP", intMax - 1);
    Constants::setPlayerXP(5);
    EXPECT_EQ(Constants::getPlayerXP(), intMax);
}

TEST(Constants, SettingsReadTheirDefaultsAndStoredFlags) {
    ScopedPrefs fresh;
    EXPECT_EQ(Constants::getCoins(), 100);
    EXPECT_FALSE(Constants::getPlayedGameOnce());
    EXPECT_TRUE(Constants::getIsSound());
    EXPECT_EQ(Constants::getVolume(), 1.0f);
    EXPECT_EQ(Constants::getSensitivity(), 2.0f);

    struct Case {
        const char* key;
        int stored;
        bool (*read)();
        bool expected;
    };
    // The two flags treat odd integers differently. playedGameOnce is true for exactly 1, so 2
    // reads false, while Sound is false for exactly 0, so 5 and -1 both read as on.
    const Case flags[] = {
        {"playedGameOnce", 1, Constants::getPlayedGameOnce, true},
        {"playedGameOnce", 2, Constants::getPlayedGameOnce, false},
        {"playedGameOnce", -1, Constants::getPlayedGameOnce, false},
        {"Sound", 0, Constants::getIsSound, false},
        {"Sound", 5, Constants::getIsSound, true},
        {"Sound", -1, Constants::getIsSound, true},
    };
    for (const auto& c : flags) {
        ScopedPrefs prefs;
        prefs.store().setInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }

    ScopedPrefs prefs;
    Constants::setPlayedGameOnce(true);
    Constants::setIsSound(false);
    EXPECT_EQ(prefs.store().getInt("playedGameOnce"), 1);
    EXPECT_EQ(prefs.store().getInt("Sound", -1), 0);
    prefs.store().setString("Volume", "0.5");
    EXPECT_EQ(Constants::getVolume(), 1.0f) << "a value of another type reads the default";
}

TEST(Constants, CoinsNeverGoBelowZero) {
    for (auto [value, stored] : {std::pair{-5, 0}, {0, 0}, {42, 42}, {std::numeric_limits<int>::min(), 0}}) {
        ScopedPrefs prefs;
        Constants::setCoins(value);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(prefs.store().getInt("Coins", -1), stored) << value;
    }
}

TEST(Constants, LevelFlagsUseTheirOwnKeys) {
    ScopedPrefs prefs;
    prefs.store().setInt("Level0", 0);
    EXPECT_FALSE(Constants::isLevelLocked(0)) << "the first level is open whatever is stored";
    EXPECT_TRUE(Constants::isLevelLocked(3));

    PrefsManager::setLevelsStars(3, 2);
    PrefsManager::setCurrentLevelStatus(3, PrefsManager::unLocked);
    EXPECT_TRUE(Constants::isLevelLocked(3)) << "Level3Stars and CurrentLevel3Status are other keys";

    // Unlocking after level 2 writes 1 under Level3 and returns true. The repeat finds that level
    // already open and returns false.
    EXPECT_TRUE(Constants::UnlockNextLevel(2));
    EXPECT_EQ(prefs.store().getInt("Level3"), 1);
    EXPECT_FALSE(Constants::isLevelLocked(3));
    EXPECT_FALSE(Constants::UnlockNextLevel(2));

    // A stored 7 counts as open too, so UnlockNextLevel(4) changes nothing and leaves the 7 in
    // place.
    prefs.store().setInt("Level5", 7);
    EXPECT_FALSE(Constants::isLevelLocked(5));
    EXPECT_FALSE(Constants::UnlockNextLevel(4));
    EXPECT_EQ(prefs.store().getInt("Level5"), 7);

    // The next level number must be computed in a type wider than int, since intMax + 1 has to
    // give 2147483648 in the key.
    EXPECT_TRUE(Constants::UnlockNextLevel(intMax));
    EXPECT_EQ(prefs.store().getInt("Level2147483648"), 1);
}

TEST(Constants, LevelStarsAreCappedAtThreeUnderStarKeys) {
    // Only the upper end is limited: 5 becomes 3, but -1 is stored as it is. The setter returns
    // the value it stored. PrefsManager keeps its stars under another key and so still reads 0.
    for (auto [stars, stored] : {std::pair{5, 3}, {3, 3}, {2, 2}, {-1, -1}}) {
        ScopedPrefs prefs;
        Constants constants;
        EXPECT_EQ(constants.setLevelStars(4, stars), stored) << stars;
        EXPECT_EQ(prefs.store().getInt("star4", -9), stored) << stars;
        EXPECT_EQ(constants.GetLevelStars(4), stored) << stars;
        EXPECT_EQ(PrefsManager::getLevelsStars(4), 0);
    }
}

TEST(Constants, DeletePrefsKeepsOnlyTheSettingsConsentRatingAndPlayedFlag) {
    // The optional fields are stored before the reset, empty meaning an absent key. The After
    // fields are what the store must hold afterwards.
    struct Case {
        const char* name;
        std::optional<int> consent, rated, played;
        int consentAfter, ratedAfter, playedAfter;
    };
    // The reset writes all three flags back even if they were absent: consent as 1, the other two
    // as 0. Consent keeps a stored value, -1 included, while rated and played survive only as
    // exactly 1, so 2 and 3 come back as 0.
    const Case cases[] = {
        {"all absent", {}, {}, {}, 1, 0, 0},
        {"consent refused, rated, played", 0, 1, 1, 0, 1, 1},
        {"consent unanswered, rated flag not exactly 1", -1, 2, 3, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrefs prefs;
        auto& store = prefs.store();
        if (c.consent) store.setInt("isConsentYes", *c.consent);
        if (c.rated) store.setInt("isRated", *c.rated);
        if (c.played) store.setInt("playedGameOnce", *c.played);
        // These calls create every key that is later expected to be gone. UnlockNextLevel(0) makes
        // Level1, and setLevelStars(0, 2) makes star0.
        Constants::setVolume(0.25f);
        Constants::setSensitivity(0.75f);
        Constants::setIsSound(false);
        Constants::setCoins(40);
        Constants::setPlayerXP(500);
        Constants::UnlockNextLevel(0);
        Constants{}.setLevelStars(0, 2);
        PrefsManager::setTotalCash(900);
        PrefsManager::setCurrentLevel(2);
        PrefsManager::setCurrentLevelStatus(1, PrefsManager::unLocked);
        PrefsManager::setGunStatus(1, PrefsManager::unLocked);
        PrefsManager::setGrenadesAmount(4);
        PrefsManager::setFirstTimePlay(PrefsManager::no);
        store.setInt("PlayerAge", 30);

        Constants::DeletePrefs();

        EXPECT_EQ(Constants::getVolume(), 0.25f);
        EXPECT_EQ(Constants::getSensitivity(), 0.75f);
        EXPECT_EQ(store.getInt("isConsentYes", -9), c.consentAfter);
        EXPECT_EQ(store.getInt("isRated", -9), c.ratedAfter);
        EXPECT_EQ(store.getInt("playedGameOnce", -9), c.playedAfter);

        // Sound is among the removed keys, so unlike volume and sensitivity it falls back to its
        // default of on.
        for (const char* gone : {"Sound", "Coins", "playerXP", "Level1", "star0", "PlayerTotalCash", "CurrentLevel",
                                 "CurrentLevel1Status", "SetGun1Status", "Grenades", "FirstTimePlayer", "PlayerAge"})
            EXPECT_FALSE(store.hasKey(gone)) << gone;
        EXPECT_EQ(PrefsManager::getTotalCash(), 0);
        EXPECT_EQ(PrefsManager::getGrenadesAmount(), 3);
        EXPECT_NE(PrefsManager::getFirstTimePlay(), PrefsManager::no) << "the first-run set-up runs again";
    }
}

TEST(Constants, SettersWaitForTheNextFlush) {
    const std::function<void()> writers[] = {
        [] { Constants::setCoins(5); },
        [] { Constants::setPlayedGameOnce(true); },
        [] { Constants::setIsSound(false); },
        [] { Constants::setVolume(0.5f); },
        [] { Constants::setSensitivity(1.5f); },
        [] { Constants::setPlayerXP(20); },
        [] { Constants::UnlockNextLevel(1); },
        [] { Constants{}.setLevelStars(1, 2); },
    };
    const char* keys[] = {"Coins",    "playedGameOnce", "Sound", "Volume",         "Sensitivity",
                          "playerXP", "Level2",         "star1", "PlayerTotalCash"};
    for (std::size_t i = 0; i < std::size(writers); ++i) {
        SCOPED_TRACE("writer " + std::to_string(i));
        TempDir dir;
        const auto file = dir / "prefs.db";
        ScopedPrefs prefs(file);
        // setTotalCash leaves nothing pending when it returns, so it has to run before the writer,
        // or it could save the writer's change as well. Its key also proves that the file is
        // readable before the flush.
        PrefsManager::setTotalCash(100);
        writers[i]();
        EXPECT_TRUE(prefs.store().hasPendingWrites());

        // Both stores are queried after the flush, so the comparison relies on this one keeping
        // the contents it had when opened.
        const auto before = PreferenceStore::open(file);
        prefs.store().flush();
        const auto after = PreferenceStore::open(file);
        int changed = 0;
        for (std::string_view key : keys) {
            EXPECT_EQ(before->hasKey(key), key == "PlayerTotalCash") << key << " was on disk before the flush";
            EXPECT_EQ(after->hasKey(key), prefs.store().hasKey(key)) << key << " after the flush";
            // Adds 1 for each key the flush made appear in the file. A total of 0 would mean the
            // writer's key is missing from the list or was not saved.
            changed += before->hasKey(key) != after->hasKey(key);
        }
        EXPECT_GT(changed, 0);
    }
}

// A reset followed by a crash must not bring the old progress back.
TEST(Constants, ResetIsSavedAtOnce) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    ScopedPrefs prefs(file);
    PrefsManager::setTotalCash(700);
    Constants::setVolume(0.25f);
    // The cash is already on disk but the volume is still pending. Flushing both first means that
    // later changes in the file come from DeletePrefs alone.
    prefs.store().flush();
    Constants::DeletePrefs();
    EXPECT_FALSE(prefs.store().hasPendingWrites());
    const auto onDisk = PreferenceStore::open(file);
    EXPECT_FALSE(onDisk->hasKey("PlayerTotalCash"));
    EXPECT_EQ(onDisk->getFloat("Volume"), 0.25f);
}

// The names are indexed by the numeric value of ItemId, so an id inserted without its name shifts
// those after it. The address check shows that calls hand out one shared table and not a copy.
TEST(Constants, ItemNamesFollowTheItemIds) {
    const auto& names = Constants::itemName();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(&names, &Constants::itemName());
    using Id = Constants::ItemId;
    for (auto [id, name] : {std::pair{Id::bottle, "BOTTLE"}, {Id::Desk, "DESK LAMP"},
                            {Id::MetalBarrell, "METAL BARREL"}, {Id::Rabbit, "RABBIT STATUE"},
                            {Id::girl, "GIRL STATUE"}, {Id::smallVase, "SMALL VASE"}})
        EXPECT_EQ(names[static_cast<std::size_t>(id)], name);
}

// Stands in for the main menu's controller, which the reward reaches by type name.
class MainUIController : public engine::Behaviour {
public:
    int rewardsShown = 0;
    void OnGetReward() { ++rewardsShown; }
};

TEST(Constants, RewardedAdCreditsOnlyCashClosesTheMenusDialogAndAlwaysResumesTime) {
    struct Case {
        const char* type;
        int reward;
        int cashAfter;
        int dialogsClosed;
    };
    // Only the exact lower-case type pays and closes the dialog: 100 + 250 gives 350, while Cash
    // and coins leave the total at 100.
    for (const auto& c : {Case{"cash", 250, 350, 1}, Case{"Cash", 250, 100, 0}, Case{"", 0, 100, 0},
                          Case{"coins", 250, 100, 0}}) {
        TempDir dir;
        ScopedPrefs prefs(dir / "prefs.db");
        engine::Runtime runtime;
        auto& menu = runtime.createObject("MainMenu").addComponent<MainUIController>();
        // Time is stopped first, so a scale of 1 afterwards can only come from the reward call.
        runtime.setTimeScale(0);
        PrefsManager::setTotalCash(100);
        Constants::RewardedAd(runtime, c.type, c.reward);
        // Reading through a second store shows that the total is in the file without an explicit
        // flush.
        EXPECT_EQ(PreferenceStore::open(dir / "prefs.db")->getInt("PlayerTotalCash"), c.cashAfter) << c.type;
        EXPECT_EQ(menu.rewardsShown, c.dialogsClosed) << c.type;
        EXPECT_EQ(runtime.time().timeScale(), 1.0f) << c.type;
    }
}

TEST(Constants, ACashRewardOutsideTheMainMenuIsStillCredited) {
    ScopedPrefs prefs;
    // No object here carries a MainUIController, so the credit must not depend on finding one.
    engine::Runtime runtime;
    Constants::RewardedAd(runtime, "cash", 250);
    EXPECT_EQ(PrefsManager::getTotalCash(), 250);
}

TEST(Constants, RewardedAdFailureNamesWhyCreditsNothingAndResumesTime) {
    ScopedPrefs prefs;
    engine::Runtime runtime;
    engine::Log::setConsole(false);
    LogCapture log;
    // Time must resume in all four combinations of type and closed, but each of the two messages
    // is logged just once over the four calls.
    for (const char* type : {"cash", "coins"}) {
        for (bool closed : {true, false}) {
            runtime.setTimeScale(0);
            Constants::RewardedAdFailedShow(runtime, type, 250, closed);
            EXPECT_EQ(runtime.time().timeScale(), 1.0f) << type << closed;
        }
    }
    engine::Log::setConsole(true);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_EQ(log.count("Watch complete Ad To Get Reward"), 1);
    EXPECT_EQ(log.count("Ads Not Avaiable Try Agiain Later"), 1);
}

}  // namespace

STEADY_REGISTER(MainUIController) { r.method("OnGetReward", &MainUIController::OnGetReward); }
