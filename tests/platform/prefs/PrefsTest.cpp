/*
 * Checks who owns the shared PreferenceStore as Prefs and ScopedPrefs swap it. install() and
 * uninstall() move ownership of the one current store, and a ScopedPrefs puts its own in place
 * until it is destroyed. The tests that empty the slot first take out the store they find and put
 * it back at the end.
 */
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using engine::PreferenceStore;
using engine::Prefs;
using engine::ScopedPrefs;
using testing_support::TempDir;

namespace {

TEST(Prefs, WithNoStoreInstalledAnInMemoryOneStandsIn) {
    auto saved = Prefs::uninstall();
    EXPECT_FALSE(Prefs::installed());
    Prefs::store().setInt("a", 1);
    EXPECT_TRUE(Prefs::installed());
    EXPECT_FALSE(Prefs::store().persistent());
    EXPECT_EQ(Prefs::store().getInt("a"), 1);
    Prefs::install(std::move(saved));
}

TEST(Prefs, InstallAndUninstallHandOverTheSameStore) {
    auto saved = Prefs::uninstall();
    auto store = PreferenceStore::inMemory();
    PreferenceStore* raw = store.get();
    Prefs::install(std::move(store));
    EXPECT_EQ(&Prefs::store(), raw);
    EXPECT_EQ(Prefs::uninstall().get(), raw);
    Prefs::install(std::move(saved));
}

TEST(ScopedPrefs, NestsAndPutsThePreviousStoreBackAfterSavingItsOwn) {
    TempDir dir;
    ScopedPrefs outer;
    Prefs::store().setInt("outer", 1);
    {
        ScopedPrefs inner(dir / "prefs.db");
        EXPECT_TRUE(Prefs::store().persistent());
        EXPECT_FALSE(Prefs::store().hasKey("outer"));
        Prefs::store().setInt("inner", 2);
    }
    EXPECT_EQ(&Prefs::store(), &outer.store());
    EXPECT_EQ(Prefs::store().getInt("outer"), 1);
    EXPECT_FALSE(Prefs::store().hasKey("inner"));
    EXPECT_EQ(PreferenceStore::open(dir / "prefs.db")->getInt("inner"), 2);
}

}  // namespace
