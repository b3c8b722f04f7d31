/*
 * Pins down what PreferenceStore promises on a healthy file: typed reads with fallbacks, exact
 * round trips, and when changes reach the disk. Setters and deletes change what the store itself
 * reads at once but wait as pending writes, which flush() or the store's destruction puts in the
 * file in the order made. To tell memory from disk, the tests open a second store on the same path
 * or reopen it after closing the first.
 */
#include "platform/prefs/PreferenceStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::PreferenceStore;
using testing_support::TempDir;

namespace {

TEST(PreferenceStore, ReadsOfAnotherTypeOrAbsentKeysGiveTheCallersDefault) {
    TempDir dir;
    auto store = PreferenceStore::open(dir / "prefs.db");
    store->setInt("int", 7);
    store->setFloat("float", 2.5f);
    store->setString("text", "seven");
    store->setString("retyped", "was text");
    store->setInt("retyped", 3);

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    // The fallbacks -1 and "default" differ from the stored values, so a fallback cannot pass for
    // a hit. "retyped" keeps just its last type, and "Int" misses because keys are case-sensitive.
    const Case cases[] = {
        {"int", 7, -1.0f, "default"},
        {"float", -1, 2.5f, "default"},
        {"text", -1, -1.0f, "seven"},
        {"retyped", 3, -1.0f, "default"},
        {"absent", -1, -1.0f, "default"},
        {"Int", -1, -1.0f, "default"},
    };
    // Once from the pending writes, once from the file as the next run reads it.
    for (const char* phase : {"pending", "reopened"}) {
        for (const auto& c : cases) {
            EXPECT_EQ(store->getInt(c.key, -1), c.asInt) << phase << " " << c.key;
            EXPECT_EQ(store->getFloat(c.key, -1.0f), c.asFloat) << phase << " " << c.key;
            EXPECT_EQ(store->getString(c.key, "default"), c.asText) << phase << " " << c.key;
        }
        // The flush must come first: the assignment opens the new store before it destroys the old
        // one, whose save on closing would be too late to be read.
        EXPECT_TRUE(store->flush());
        store = PreferenceStore::open(dir / "prefs.db");
    }
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getFloat("absent"), 0.0f);
    EXPECT_EQ(store->getString("absent"), "");
}

TEST(PreferenceStore, EdgeValuesAndHostileKeysRoundTripThroughTheFile) {
    TempDir dir;
    // The length is given because construction from a plain C string would stop at the NUL and
    // yield "a", the key that must stay absent at the end.
    const std::string nulInside("a\0b", 3);
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    {
        auto store = PreferenceStore::open(dir / "prefs.db");
        store->setInt("min", std::numeric_limits<int>::min());
        store->setInt("max", std::numeric_limits<int>::max());
        store->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->setFloat("inf", -std::numeric_limits<float>::infinity());
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setFloat("third", 1.0f / 3.0f);
        store->setString("empty", "");
        store->setString("nul", nulInside);
        store->setString("unicode", "Größe ✓");
        store->setInt(hostileKey, 1);
        store->setInt("", 2);
        store->setInt(nulInside, 3);
    }
    auto store = PreferenceStore::open(dir / "prefs.db");
    EXPECT_EQ(store->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->getFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check would fail even on a correct round trip.
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getFloat("third"), 1.0f / 3.0f);
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getString("nul"), nulInside);
    EXPECT_EQ(store->getString("unicode"), "Größe ✓");
    EXPECT_EQ(store->getInt(hostileKey), 1);
    EXPECT_EQ(store->getInt(""), 2);
    EXPECT_EQ(store->getInt(nulInside), 3);
    EXPECT_FALSE(store->hasKey("a"));
}

TEST(PreferenceStore, WritesReachTheFileAtFlushAndOnNormalClose) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto store = PreferenceStore::open(file);
    ASSERT_TRUE(store->persistent());

    store->setInt("flushed", 1);
    EXPECT_EQ(store->getInt("flushed"), 1) << "reads see pending writes at once";
    // The temporary store sees what is in the file, not what the first store still holds, and is
    // closed again at the end of the statement.
    EXPECT_FALSE(PreferenceStore::open(file)->hasKey("flushed")) << "not on disk before the flush";
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(PreferenceStore::open(file)->getInt("flushed"), 1);

    store->setInt("closed", 2);
    EXPECT_FALSE(PreferenceStore::open(file)->hasKey("closed"));
    store.reset();
    EXPECT_EQ(PreferenceStore::open(file)->getInt("closed"), 2);
}

TEST(PreferenceStore, DeletesReachTheFileInTheOrderTheyWereMade) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PreferenceStore::open(file);
        for (const char* key : {"a", "b", "c"}) store->setInt(key, 1);
        // Puts b into the file first, so that the delete has a stored row to remove and not merely
        // a pending write to cancel.
        store->flush();
        store->deleteKey("b");
        store->deleteKey("never stored");
        EXPECT_FALSE(store->hasKey("b"));
    }
    {
        auto store = PreferenceStore::open(file);
        EXPECT_TRUE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_TRUE(store->hasKey("c"));

        // A key written again after a delete-all, in the same flush, must survive it.
        store->setInt("c", 5);
        // Replayed in order, c=5, delete-all, c=6, d="new" leaves c=6 and d. Running the delete
        // last would lose both; skipping it would leave a.
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("a"));
        store->setInt("c", 6);
        store->setString("d", "new");
    }
    auto store = PreferenceStore::open(file);
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("c"), 6);
    EXPECT_EQ(store->getString("d"), "new");
}

TEST(PreferenceStore, InMemoryStoreKeepsValuesWithoutAFile) {
    auto store = PreferenceStore::inMemory();
    EXPECT_FALSE(store->persistent());
    store->setInt("a", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getInt("a"), 1);
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("a"));
}

}  // namespace
