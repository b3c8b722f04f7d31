#pragma once
#include "platform/prefs/PrefValue.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite file behind a preference store: one table of (key, type, value) in WAL mode with
// synchronous=NORMAL, so a commit survives the process being killed at any moment and power loss
// can at worst roll back the last commits. Statements are prepared once, when the file opens.
class PrefsDatabase {
public:
    enum class OpenStatus {
        Ok,
        NotAStore,    // the file is damaged, not a database, or holds something other than preferences
        Unavailable,  // the file cannot be opened or written at all (missing rights, a directory, ...)
    };

    struct OpenResult {
        std::unique_ptr<PrefsDatabase> database;
        OpenStatus status = OpenStatus::Ok;
        std::string problem;
    };

    // Opens or creates the file, checks it and reads every entry into `entries`.
    static OpenResult open(const std::filesystem::path& file, PrefEntries& entries);

    // Reads the entries of a store that cannot be opened for writing (a read-only or full folder,
    // where the journal files cannot be made) without changing anything on disk. The result never
    // holds a database: status Ok means `entries` were read.
    static OpenResult read(const std::filesystem::path& file, PrefEntries& entries);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // One write transaction: begin, any number of changes, commit. On any failure the caller
    // rolls back; `lastError` then tells what went wrong.
    bool begin();
    bool clear();
    bool put(std::string_view key, const PrefValue& value);
    bool erase(std::string_view key);
    bool commit();
    void rollback();

    const std::string& lastError() const { return lastError_; }

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const noexcept;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    struct Passkey {
        explicit Passkey() = default;
    };

public:
    PrefsDatabase(Passkey, Connection connection);

private:
    OpenResult prepareFile(PrefEntries& entries);
    OpenResult failure(int code, std::string_view doing) const;
    OpenResult check();
    OpenResult checkLayout(bool& hasTable);
    OpenResult configure();
    OpenResult prepareStatements();
    OpenResult load(PrefEntries& entries);
    bool prepare(std::string_view sql, Statement& statement);
    bool run(sqlite3_stmt* statement);
    bool fail();

    Connection db_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement clear_;
    Statement put_;
    Statement erase_;
    std::string lastError_;
};

}  // namespace engine
