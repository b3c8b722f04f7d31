/*
 * Pins down how PrefsManager stores progress: the defaults of an empty store, the key strings, the
 * status words, the arithmetic of cash and grenades, and that a setter has saved its value when it
 * returns. Each test works on its own ScopedPrefs, so values written by one do not reach the next.
 * Several checks write through PrefsManager and read the raw key, or the other way round, because
 * a round trip through PrefsManager alone would hide a renamed key.
 */
#include "core/PrefsManager.h"

#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using engine::PreferenceStore;
using engine::Prefs;
using engine::ScopedPrefs;
using testing_support::TempDir;

namespace {

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

TEST(PrefsManager, FreshInstallationReadsTheDefaults) {
    ScopedPrefs prefs;
    EXPECT_EQ(PrefsManager::getCurrentLevel(), 0);
    EXPECT_EQ(PrefsManager::getCurrentLevelStatus(0), "");
    // An absent completion status reads as the word Null, while the other text getters give an
    // empty string. Code that tests for a missing value has to know which one it is dealing with.
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(0), "Null");
    EXPECT_EQ(PrefsManager::getLevelBestTime(0), 0);
    EXPECT_EQ(PrefsManager::getLevelsStars(0), 0);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 1);
    EXPECT_EQ(PrefsManager::getSelectedSecondary(), 0);
    EXPECT_EQ(PrefsManager::getGunStatus(1), "");
    EXPECT_EQ(PrefsManager::getSecondaryStatus(0), "");
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_EQ(PrefsManager::getGrenadesAmount(), 3);
    EXPECT_EQ(PrefsManager::getFirstTimePlay(), "");
}

// The keys are the save format: a renamed key loses every player's progress.
TEST(PrefsManager, WritesUnderTheSavedKeys) {
    // Each row runs one setter and names the key it must create. number and text are alternatives,
    // so text is null in the rows that set number.
    struct Case {
        std::function<void()> write;
        const char* key;
        std::optional<int> number;  // otherwise the key holds `text`
        const char* text;
    };
    // Level and gun numbers go inside the key, as in CurrentLevel4Status. Grenades expects 5 for
    // an argument of 2 because the setter adds to the default of 3, while cash starts from 0 and
    // stores 5000 as given. setLevelsStars keeps a 5 uncapped, unlike Constants::setLevelStars,
    // which stops at 3.
    const Case cases[] = {
        {[] { PrefsManager::setCurrentLevel(4); }, "CurrentLevel", 4, nullptr},
        {[] { PrefsManager::setCurrentLevelStatus(4, PrefsManager::unLocked); }, "CurrentLevel4Status", {}, "Unlocked"},
        {[] { PrefsManager::setLevelCompleteStatus(12, PrefsManager::completed); }, "Level12CompleteStatus", {},
         "Completed"},
        {[] { PrefsManager::setLevelBestTime(3, 75); }, "Level3BestTime", 75, nullptr},
        {[] { PrefsManager::setLevelsStars(3, 5); }, "Level3Stars", 5, nullptr},
        {[] { PrefsManager::setSelectedGun(2); }, "SelectedGun", 2, nullptr},
        {[] { PrefsManager::setSelectedSecondary(1); }, "SelectedSecondaryGun", 1, nullptr},
        {[] { PrefsManager::setGunStatus(2, PrefsManager::unLocked); }, "SetGun2Status", {}, "Unlocked"},
        {[] { PrefsManager::setSecondaryStatus(0, PrefsManager::unLocked); }, "SetSecondary0Status", {}, "Unlocked"},
        {[] { PrefsManager::setFirstTimePlay(PrefsManager::no); }, "FirstTimePlayer", {}, "No"},
        {[] { PrefsManager::setTotalCash(5000); }, "PlayerTotalCash", 5000, nullptr},
        {[] { PrefsManager::setGrenadesAmount(2); }, "Grenades", 5, nullptr},
    };
    for (const auto& c : cases) {
        ScopedPrefs prefs;
        c.write();
        EXPECT_TRUE(prefs.store().hasKey(c.key)) << c.key;
        if (c.number) {
            EXPECT_EQ(prefs.store().getInt(c.key, -1), *c.number) << c.key;
        } else {
            EXPECT_EQ(prefs.store().getString(c.key), c.text) << c.key;
        }
    }
}

TEST(PrefsManager, StatusTextsAreTheStoredWordsComparedExactly) {
    EXPECT_EQ(PrefsManager::locked, "Locked");
    EXPECT_EQ(PrefsManager::unLocked, "Unlocked");
    EXPECT_EQ(PrefsManager::completed, "Completed");
    EXPECT_EQ(PrefsManager::yes, "Yes");
    EXPECT_EQ(PrefsManager::no, "No");

    ScopedPrefs prefs;
    // The comparison is case sensitive, so a stored lower-case word does not count as unlocked.
    prefs.store().setString("CurrentLevel1Status", "unlocked");
    EXPECT_NE(PrefsManager::getCurrentLevelStatus(1), PrefsManager::unLocked);
}

TEST(PrefsManager, CashAndGrenadeSettersAddToTheStoredValue) {
    struct Case {
        const char* key;
        void (*add)(int);
        int (*read)();
        std::optional<int> stored;
        int amount;
        int expected;
    };
    // Totals may go below zero: 100 - 250 gives -150, and 3 - 4 grenades gives -1. Sums beyond
    // either end of int stop there, so intMax - 10 plus 250 stores intMax. An absent grenade key
    // counts as 3, but a stored 1 is used as it is.
    const Case cases[] = {
        {"PlayerTotalCash", PrefsManager::setTotalCash, PrefsManager::getTotalCash, {}, 5000, 5000},
        {"PlayerTotalCash", PrefsManager::setTotalCash, PrefsManager::getTotalCash, 100, -250, -150},
        {"PlayerTotalCash", PrefsManager::setTotalCash, PrefsManager::getTotalCash, intMax - 10, 250, intMax},
        {"PlayerTotalCash", PrefsManager::setTotalCash, PrefsManager::getTotalCash, intMin + 10, -250, intMin},
        {"Grenades", PrefsManager::setGrenadesAmount, PrefsManager::getGrenadesAmount, {}, 2, 5},
        {"Grenades", PrefsManager::setGrenadesAmount, PrefsManager::getGrenadesAmount, {}, -4, -1},
        {"Grenades", PrefsManager::setGrenadesAmount, PrefsManager::getGrenadesAmount, 1, -1, 0},
    };
    for (const auto& c : cases) {
        ScopedPrefs prefs;
        if (c.stored) prefs.store().setInt(c.key, *c.stored);
        c.add(c.amount);
        EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored.value_or(-1) << " + " << c.amount;
    }
}

TEST(PrefsManager, EverySetterIsOnDiskWhenItReturns) {
    const std::function<void()> setters[] = {
        [] { PrefsManager::setCurrentLevel(1); },
        [] { PrefsManager::setCurrentLevelStatus(1, PrefsManager::unLocked); },
        [] { PrefsManager::setLevelCompleteStatus(1, PrefsManager::completed); },
        [] { PrefsManager::setLevelBestTime(1, 30); },
        [] { PrefsManager::setLevelsStars(1, 2); },
        [] { PrefsManager::setSelectedGun(3); },
        [] { PrefsManager::setSelectedSecondary(1); },
        [] { PrefsManager::setGunStatus(3, PrefsManager::unLocked); },
        [] { PrefsManager::setSecondaryStatus(1, PrefsManager::unLocked); },
        [] { PrefsManager::setTotalCash(10); },
        [] { PrefsManager::setGrenadesAmount(1); },
        [] { PrefsManager::setFirstTimePlay(PrefsManager::no); },
    };
    TempDir dir;
    const auto file = dir / "prefs.db";
    ScopedPrefs prefs(file);
    // A store without a file behind it could not show that anything was saved, so the test stops
    // here unless this one is persistent.
    ASSERT_TRUE(prefs.store().persistent());
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        setters[i]();
        // Checked after each call and not once at the end, because a later setter that saves could
        // also write out what an earlier one had left pending.
        EXPECT_FALSE(prefs.store().hasPendingWrites()) << "setter " << i;
    }
    // What another connection finds in the file is what a restart after a kill would find.
    auto onDisk = PreferenceStore::open(file);
    // Three of the values are read back as samples, two texts and one number. The cash is exactly
    // 10 because the file started out empty.
    EXPECT_EQ(onDisk->getString("SetGun3Status"), "Unlocked");
    EXPECT_EQ(onDisk->getInt("PlayerTotalCash"), 10);
    EXPECT_EQ(onDisk->getString("FirstTimePlayer"), "No");
}

}  // namespace
