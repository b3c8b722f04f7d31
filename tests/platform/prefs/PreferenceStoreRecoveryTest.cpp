/*
 * Puts PreferenceStore in front of files it cannot use as they are: damaged, foreign, partly
 * unreadable, locked, unwritable or in an impossible place. The tests plant bytes or SQL in a
 * TempDir, open the store while a LogCapture listens, then compare the log, the files left in the
 * folder and the values read. Two outcomes must stay apart: a file that is unusable as a whole is
 * renamed and replaced, while one that merely cannot be written stays where it is and the changes
 * wait in memory until a flush succeeds.
 */
#include "platform/prefs/PreferenceStore.h"

#include "engine/Log.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

using engine::LogCapture;
using engine::PreferenceStore;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream is destroyed at the end of the statement, so the bytes are written out and
// the file closed before the caller opens it again.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> movedAside(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
    return found;
}

// A real store file with enough entries to span many pages.
std::string healthyStoreBytes(const TempDir& dir) {
    const auto file = dir / "healthy.db";
    {
        // The inner scope closes the store before the bytes are read, since the close is what
        // saves the entries. Their values alone take 400 * 100 = 40,000 bytes, nearly ten pages of
        // 4096.
        auto store = PreferenceStore::open(file);
        for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    return readBytes(file);
}

void execSql(const fs::path& file, const char* sql) {
    // ASSERT_EQ leaves just this helper when it fails, so a calling test goes on. The one string
    // may hold several statements, which sqlite3_exec runs in turn.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PreferenceStoreRecovery, UnreadableFileIsMovedAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* name;
        std::string (*bytes)(const TempDir&);
    };
    // The first two cases do not begin with SQLite's file header. The last two keep it, so their
    // damage shows deeper in the file.
    const Case cases[] = {
        {"garbage", [](const TempDir&) { return std::string(5000, '\xA7'); }},
        {"text file", [](const TempDir&) { return std::string("Volume=1\nSensitivity=2\n"); }},
        {"damaged pages",
         [](const TempDir& dir) {
             std::string bytes = healthyStoreBytes(dir);
             // Starts at 4196 and steps 4096, so with pages of that size the first one, which
             // holds the header, stays whole. Swapping 64 bytes for 64 keeps the file's length.
             for (std::size_t i = 4096 + 100; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xFF');
             return bytes;
         }},
        {"truncated",
         [](const TempDir& dir) {
             std::string bytes = healthyStoreBytes(dir);
             return bytes.substr(0, bytes.size() / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        const std::string original = c.bytes(dir);
        writeBytes(file, original);

        // Created after the damaged bytes are made, so that messages from building the healthy
        // store stay out of the count, and before the open under test.
        LogCapture log;
        auto store = PreferenceStore::open(file);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains(file.string()));
        EXPECT_TRUE(log.contains("unreadable"));

        auto aside = movedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readBytes(aside[0]) == original) << "the damaged file is kept as it was";

        ASSERT_TRUE(store->persistent());
        EXPECT_FALSE(store->hasKey("key1"));
        EXPECT_EQ(store->getInt("Coins", 100), 100);
        store->setInt("Coins", 7);
        // Closing saves Coins into the replacement file. The next open must read it back as
        // healthy, which keeps the error count at 1.
        store.reset();
        EXPECT_EQ(PreferenceStore::open(file)->getInt("Coins"), 7);
        EXPECT_EQ(log.errorCount(), 1);
    }
}

TEST(PreferenceStoreRecovery, ForeignDatabaseIsMovedAsideNotWrittenInto) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // This is a sound SQLite file with a table of the expected name, but without the key, value
    // and type columns, so just the table's shape gives it away.
    execSql(file, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('x', 1.5);");
    const std::string original = readBytes(file);

    LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(log.errorCount(), 1);
    ASSERT_TRUE(store->persistent());
    auto aside = movedAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readBytes(aside[0]) == original);
}

TEST(PreferenceStoreRecovery, RowsWithUnreadableValuesReadAsDefaultsAndTheRestLoads) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PreferenceStore::open(file);
        store->setInt("good", 1);
        store->setInt("wide", 1);
        store->setInt("mistyped", 1);
    }
    // 5000000000 is above the int maximum of 2147483647; cut to 32 bits it would read as
    // 705032704, not as the default. Both faults sit in single rows, so the file must stay in
    // place.
    execSql(file,
            "UPDATE prefs SET value = 5000000000 WHERE key = 'wide';"
            "UPDATE prefs SET type = 42 WHERE key = 'mistyped';");

    LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(store->getInt("good"), 1);
    EXPECT_EQ(store->getInt("wide", -1), -1);
    EXPECT_EQ(store->getInt("mistyped", -1), -1);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(log.contains("ignored 2 entries"));
    EXPECT_TRUE(movedAside(dir).empty());
}

TEST(PreferenceStoreRecovery, UnusableLocationGivesAnInMemoryStoreAndAnError) {
    TempDir dir;
    writeBytes(dir / "a-file", "not a folder");
    struct Case {
        const char* name;
        fs::path file;
    };
    fs::create_directory(dir / "a-folder");
    const Case cases[] = {
        {"folder under a regular file", dir / "a-file" / "prefs.db"},
        {"path is a folder", dir / "a-folder"},
        {"empty path", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto store = PreferenceStore::open(c.file);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains(c.file.empty() ? "no preferences file" : c.file.string()));
        EXPECT_FALSE(store->persistent());
        store->setInt("Coins", 5);
        EXPECT_EQ(store->getInt("Coins"), 5);
        // A store that never had a file has nothing to save, so its flush succeeds, unlike that of
        // a store whose file exists but cannot be written.
        EXPECT_TRUE(store->flush());
    }
    EXPECT_EQ(readBytes(dir / "a-file"), "not a folder");
}

TEST(PreferenceStoreRecovery, FailedFlushIsReportedAndKeepsTheWritesForTheNextOne) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto store = PreferenceStore::open(file);
    store->setInt("kept", 1);
    ASSERT_TRUE(store->flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing any data, so the flushes
    // below fail until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->setInt("pending", 2);
    store->deleteKey("kept");
    {
        LogCapture log;
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains(file.string()));
        EXPECT_TRUE(store->savesFailing());
        store->setInt("later", 3);
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(log.errorCount(), 1) << "one error for a spell of failing saves";
    }
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_EQ(store->getInt("pending"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->savesFailing());
    auto reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened->getInt("pending"), 2);
    EXPECT_EQ(reopened->getInt("later"), 3);
    EXPECT_FALSE(reopened->hasKey("kept"));
}

// A read-only folder (or one too full for SQLite's journal files beside the save): the save is
// read, the player is warned once, and every write waits in memory until the folder takes it.
TEST(PreferenceStoreRecovery, ASaveThatCannotBeWrittenIsReadAndSavedWhenTheDiskTakesWritesAgain) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto first = PreferenceStore::open(file);
        first->setInt("Coins", 5);
        first->setString("Level0Status", "Unlocked");
    }
    std::optional<testing_support::ReadOnlyFolder> readOnly(dir.path());
    if (!readOnly->active()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    LogCapture log;
    auto store = PreferenceStore::open(file);
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.level == engine::LogLevel::Warning; }), 1);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(log.contains("progress is read from it"));
    EXPECT_EQ(store->getInt("Coins"), 5);
    EXPECT_EQ(store->getString("Level0Status"), "Unlocked");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->savesFailing());

    store->setInt("Coins", 9);
    store->deleteKey("Level0Status");
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_EQ(log.errorCount(), 0) << "warned once already";
    EXPECT_EQ(movedAside(dir), std::vector<fs::path>{}) << "a save that cannot be written is not damaged";

    readOnly.reset();
    // The same store object recovers: this flush saves the waiting changes and turns persistent()
    // from false to true without a new open.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->savesFailing());
    EXPECT_TRUE(log.contains("saved to " + file.string() + " again"));
    store.reset();
    auto reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened->getInt("Coins"), 9);
    EXPECT_FALSE(reopened->hasKey("Level0Status"));
}

}  // namespace
