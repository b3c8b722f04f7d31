/*
 * Keeps preferences in memory and saves changes to a database file when flushed. Reads use
 * entries_ alone; a write changes entries_ at once and notes the key in dirty_, and flush() sends
 * the noted keys in one transaction. open() decides how well the file can serve: normally,
 * replaced after damage, readable but waiting for writes, or not at all, in which case the store
 * lives in memory. A failed flush drops the connection but keeps the notes, so a later flush can
 * reconnect and write everything.
 */
#include "platform/prefs/PreferenceStore.h"

#include "engine/Log.h"
#include "platform/prefs/PrefsDatabase.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

// setInt and getInt pass values between int and the stored 32-bit type, which loses nothing only
// if the sizes agree.
static_assert(sizeof(int) == sizeof(std::int32_t), "the store keeps 32-bit ints");

namespace {

// SQLite keeps recent commits in these files beside the database; they belong to it.
constexpr const char* sidecars[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool present(const fs::path& path) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a dangling link still counts as something
    // occupying the name.
    return fs::exists(fs::symlink_status(path, ignored));
}

// A name is free only if its sidecar names are free too, since rename on POSIX silently replaces
// an existing file.
bool taken(const fs::path& candidate) {
    if (present(candidate)) return true;
    for (const char* sidecar : sidecars)
        if (present(withSuffix(candidate, sidecar))) return true;
    return false;
}

// Renames a damaged store (and its journal files, which would otherwise be replayed onto the
// fresh file) to "<file>.corrupt-<UTC time>", keeping it for inspection. Returns the new name.
std::optional<fs::path> moveAside(const fs::path& file, std::string& problem) {
    // The time has a resolution of one second, so a second move within the same second finds the
    // name taken and gets "-2", then "-3".
    fs::path base = withSuffix(file, ".corrupt-" + timestamp());
    fs::path target = base;
    // Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "-" + std::to_string(n) here.
    for (int n = 2; taken(target); ++n) target = withSuffix(withSuffix(base, "-"), std::to_string(n));

    std::error_code ec;
    fs::rename(file, target, ec);
    for (const char* sidecar : sidecars) {
        // If the store itself could not be renamed, its journals stay beside it; after any failure
        // the remaining renames are skipped.
        if (ec) break;
        fs::path journal = withSuffix(file, sidecar);
        if (present(journal)) fs::rename(journal, withSuffix(target, sidecar), ec);
    }
    if (ec) {
        problem = ec.message();
        return std::nullopt;
    }
    return target;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::make_unique<PreferenceStore>(Passkey{}, fs::path{}, nullptr, PrefEntries{});
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file) {
    const std::string name = file.string();
    if (file.empty()) {
        Log::error("no preferences file given; settings will not be saved this run");
        return inMemory();
    }
    std::error_code ec;
    // A bare file name has no folder to create. A folder that already exists is not an error.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::error("cannot create the folder of preferences file " + name + ": " + ec.message() +
                   "; settings will not be saved this run");
        return inMemory();
    }

    PrefEntries entries;
    auto result = PrefsDatabase::open(file, entries);
    if (result.status == PrefsDatabase::OpenStatus::NotAStore) {
        std::string moveProblem;
        auto aside = moveAside(file, moveProblem);
        if (!aside) {
            Log::error("preferences file " + name + " is unreadable (" + result.problem +
                       ") and could not be moved aside (" + moveProblem +
                       "); starting from defaults, settings will not be saved this run");
            return inMemory();
        }
        Log::error("preferences file " + name + " is unreadable (" + result.problem + "); moved it to " +
                   aside->string() + " and starting from defaults");
        // The failed attempt may have left rows in entries, and the fresh store must start empty.
        entries.clear();
        result = PrefsDatabase::open(file, entries);
    }
    // Reached by a first open that failed for a reason other than damage, and by a failed second
    // open after the move.
    if (result.status != PrefsDatabase::OpenStatus::Ok) {
        // A read-only or full folder: the save may still be read, and the folder may take writes
        // again later (space freed, remounted). A path that is no file at all stays in memory.
        std::error_code ignored;
        const bool exists = present(file);
        entries.clear();
        const bool readable = exists && fs::is_regular_file(file, ignored) &&
                              PrefsDatabase::read(file, entries).status == PrefsDatabase::OpenStatus::Ok;
        // Falls back to memory if something is there but cannot be read, or if nothing is there
        // and the folder is missing too. A missing file in an existing folder goes on, with no
        // entries, to wait for the disk. An empty parent path stands for the current folder.
        if (!readable && (exists || !fs::is_directory(file.parent_path().empty() ? "." : file.parent_path(), ignored))) {
            Log::error("cannot open preferences file " + name + " (" + result.problem +
                       "); settings will not be saved this run");
            return inMemory();
        }
        Log::warning("cannot write preferences file " + name + " (" + result.problem + "); " +
                     (readable ? "progress is read from it and " : "") +
                     "changes are kept in memory until the disk takes them");
        auto store = std::make_unique<PreferenceStore>(Passkey{}, file, nullptr, std::move(entries));
        store->waitingForFile_ = true;
        // The warning above has told the user already, so the first failed flush stays quiet, and
        // the first successful one reports that saving works again.
        store->savesFailing_ = true;
        return store;
    }
    return std::make_unique<PreferenceStore>(Passkey{}, file, std::move(result.database), std::move(entries));
}

PreferenceStore::PreferenceStore(Passkey, fs::path file, std::unique_ptr<PrefsDatabase> database, PrefEntries entries)
    : file_(std::move(file)), database_(std::move(database)), entries_(std::move(entries)) {}

// The last attempt to save; its result has nowhere to go.
PreferenceStore::~PreferenceStore() { flush(); }

template <class T>
const T* PreferenceStore::find(std::string_view key) const {
    auto it = entries_.find(key);
    // Null means either that the key is missing or that it holds another type, so the getters
    // treat both alike: after setFloat("volume", 0.5f), getInt("volume", 3) returns 3. The pointer
    // leads into entries_ and does not outlive the entry.
    return it == entries_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const auto* value = find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const auto* value = find<float>(key);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PreferenceStore::setInt(std::string_view key, int value) { put(key, PrefValue{std::int32_t{value}}); }
void PreferenceStore::setFloat(std::string_view key, float value) { put(key, PrefValue{value}); }
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    put(key, PrefValue{std::string(value)});
}

bool PreferenceStore::hasKey(std::string_view key) const { return entries_.contains(key); }

void PreferenceStore::put(std::string_view key, PrefValue value) {
    // Assigning to an existing entry may also change its type. The key string is built only for a
    // new entry.
    if (auto it = entries_.find(key); it != entries_.end())
        it->second = std::move(value);
    else
        entries_.emplace(std::string(key), std::move(value));
    markDirty(key);
}

// Also reaches a row that the file holds but that was not loaded because its value was unreadable.
void PreferenceStore::deleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    // A noted key with no entry is what tells writePending to erase the row.
    markDirty(key);
}

void PreferenceStore::deleteAll() {
    entries_.clear();
    // Clearing the whole file covers the earlier changes. Keys set after this are noted again and
    // written after the clear.
    dirty_.clear();
    if (tracksWrites()) clearPending_ = true;
}

void PreferenceStore::markDirty(std::string_view key) {
    // Checking first avoids building a string for a key that is already noted.
    if (tracksWrites() && !dirty_.contains(key)) dirty_.emplace(key);
}

bool PreferenceStore::flush() {
    if (!hasPendingWrites()) return true;
    if (!database_ && !reconnect()) return false;
    if (!writePending()) {
        // Undoes the partial transaction, so the file keeps its previous contents. dirty_ and
        // clearPending_ stay as they were for the next attempt.
        database_->rollback();
        reportFailure(database_->lastError());
        // A connection that met a read-only or vanished file stays refused; the next flush opens
        // the file afresh and writes everything this store holds.
        database_.reset();
        waitingForFile_ = true;
        return false;
    }
    // Forgotten only once the commit has succeeded; doing it earlier would lose the changes on a
    // failure.
    dirty_.clear();
    clearPending_ = false;
    if (savesFailing_) {
        savesFailing_ = false;
        Log::info("preferences are saved to " + file_.string() + " again");
    }
    return true;
}

// The file takes writes again: what this store holds was read from it and changed since, so it
// replaces the file's rows as a whole.
bool PreferenceStore::reconnect() {
    // Filled by the open call and then dropped, because the values in memory take precedence.
    PrefEntries onDisk;
    auto result = PrefsDatabase::open(file_, onDisk);
    if (result.status != PrefsDatabase::OpenStatus::Ok) {
        reportFailure(result.problem);
        return false;
    }
    database_ = std::move(result.database);
    waitingForFile_ = false;
    // The clear also removes rows whose keys were deleted while there was no connection; the loop
    // then notes every remaining entry for writing.
    clearPending_ = true;
    for (const auto& entry : entries_) markDirty(entry.first);
    return true;
}

void PreferenceStore::reportFailure(const std::string& problem) {
    // Logs once per run of failures; the flag is reset by the next successful flush.
    if (savesFailing_) return;
    savesFailing_ = true;
    Log::error("cannot save preferences to " + file_.string() + ": " + problem + "; will try again at the next save");
}

// Returning false may leave the transaction open, and flush() rolls it back.
bool PreferenceStore::writePending() {
    if (!database_->begin()) return false;
    // Must come before the loop, or it would wipe the rows just written.
    if (clearPending_ && !database_->clear()) return false;
    for (const auto& key : dirty_) {
        auto it = entries_.find(key);
        // With a and b noted but only a in entries_, a is written and b is erased.
        bool written = it != entries_.end() ? database_->put(key, it->second) : database_->erase(key);
        if (!written) return false;
    }
    return database_->commit();
}

}  // namespace engine
