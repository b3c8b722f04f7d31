#pragma once
#include "platform/prefs/PrefValue.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

class PrefsDatabase;

// The persistent key-value preference store: 32-bit ints, 32-bit floats and texts under text keys.
// Every entry is held in memory, so reads never touch the disk. Writes are pending until `flush`,
// which makes all of them durable as one transaction; the destructor flushes too. A read of an
// absent key, or of a key holding another type, returns the caller's default.
//
// A damaged file is moved aside and the store starts from defaults; a location that cannot hold a
// file at all gives a store that works in memory only. A file that cannot be written (a read-only
// or full folder) is read if it can be, and the store keeps every write in memory and tries the
// file again at each flush until it takes them. Errors are logged, once per spell of failing
// saves; nothing throws. One store per file per process: a store does not see what another
// connection writes later.
class PreferenceStore {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> inMemory();

    PreferenceStore(Passkey, std::filesystem::path file, std::unique_ptr<PrefsDatabase> database, PrefEntries entries);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits every pending write as one transaction. Returns false when the disk refused it
    // (logged the first time in a row); the writes then stay pending and the next flush tries again.
    bool flush();

    bool hasPendingWrites() const { return clearPending_ || !dirty_.empty(); }
    // False for an in-memory store, including one waiting for its file to take writes.
    bool persistent() const { return database_ != nullptr; }
    // True from a save the disk refused (or an open that could not write) until one succeeds.
    bool savesFailing() const { return savesFailing_; }
    // The file this store was opened on; empty for `inMemory()`.
    const std::filesystem::path& file() const { return file_; }

private:
    template <class T>
    const T* find(std::string_view key) const;
    void put(std::string_view key, PrefValue value);
    void markDirty(std::string_view key);
    bool tracksWrites() const { return database_ || waitingForFile_; }
    bool reconnect();
    bool writePending();
    void reportFailure(const std::string& problem);

    std::filesystem::path file_;
    std::unique_ptr<PrefsDatabase> database_;
    PrefEntries entries_;
    std::unordered_set<std::string, PrefKeyHash, std::equal_to<>> dirty_;
    bool clearPending_ = false;
    bool waitingForFile_ = false;  // the file could not be opened for writing; each flush tries again
    bool savesFailing_ = false;
};

}  // namespace engine
