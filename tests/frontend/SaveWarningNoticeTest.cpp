/*
 * Follows a warning notice through a real save failure, made by locking the folder of the
 * preference file and unlocking it later. The component is handed a text object and shows or hides
 * it as frames run, so each change in the store is followed by a frame before the check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "frontend/SaveWarningNotice.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

namespace {

// The notice follows the store: up while saves fail, down once the disk takes them again.
TEST(SaveWarningNotice, ShowsWhileProgressCannotBeSaved) {
    testing_support::TempDir dir;
    // The file has to exist before the folder is locked, so the later open finds data it can read
    // but not write.
    engine::PreferenceStore::open(dir / "prefs.db")->setInt("PlayerTotalCash", 40);
    // Held in an optional so that reset can unlock the folder in the middle of the test.
    std::optional<testing_support::ReadOnlyFolder> readOnly(dir.path());
    if (!readOnly->active()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    engine::ScopedPrefs prefs(dir / "prefs.db");

    engine::Runtime runtime;
    engine::GameObject& holder = runtime.createObject("Save Warning");
    engine::GameObject& text = runtime.createObject("Notice", &holder.transform());
    holder.addComponent<SaveWarningNotice>().notice.reset(&text);
    runtime.advance(1, 1.0f / 60);
    EXPECT_TRUE(text.activeSelf());

    prefs.store().setInt("PlayerTotalCash", 90);
    prefs.store().flush();
    runtime.advance(1, 1.0f / 60);
    EXPECT_TRUE(text.activeSelf()) << "still failing";

    readOnly.reset();
    // The 90 is not set again: the failed flush must have kept it for this one to write.
    prefs.store().flush();
    runtime.advance(1, 1.0f / 60);
    EXPECT_FALSE(text.activeSelf());
    // A second store reads the file itself, so the value cannot come from the first store's
    // memory.
    EXPECT_EQ(engine::PreferenceStore::open(dir / "prefs.db")->getInt("PlayerTotalCash"), 90);
}

TEST(SaveWarningNotice, StaysHiddenWhenSavesWork) {
    engine::ScopedPrefs prefs;
    engine::Runtime runtime;
    engine::GameObject& holder = runtime.createObject("Save Warning");
    engine::GameObject& text = runtime.createObject("Notice", &holder.transform());
    holder.addComponent<SaveWarningNotice>().notice.reset(&text);
    runtime.advance(2, 1.0f / 60);
    EXPECT_FALSE(text.activeSelf());
}

}  // namespace
