/*
 * Loads a SQLite file into memory as typed preference entries and writes later changes back
 * through prepared statements. Opening for writing runs in a fixed order: structural check, layout
 * check, load, then journal and table setup, then statement preparation. The read-only path shares
 * the first three steps and stops there. Each step returns an `OpenResult`, and the first one that
 * is not Ok ends the sequence. After opening, changes go between `begin` and `commit`, and a
 * failed call leaves its message in `lastError_`.
 */
#include "platform/prefs/PrefsDatabase.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

namespace engine {
namespace {

// Type codes on disk; fixed forever, independent of the order of PrefValue's alternatives.
enum StoredType : int { StoredInt = 1, StoredFloat = 2, StoredText = 3 };

// How long a write waits for a lock held by another connection to the same file.
constexpr int busyTimeoutMs = 250;

// The integrity check can list many pages; the log gets the start of it.
constexpr std::size_t maxReportedProblem = 240;

// Extended result codes keep the primary code in their low byte, so masking lets every variant
// match: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool damaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A default-constructed string_view has no data pointer, which SQLite would bind as NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must outlive the
    // step. `run` clears the bindings before `put` or `erase` returns to the owner of the text.
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// The view points into memory owned by the statement and dies at the next step or finalise, so
// callers that keep the text copy it into a string.
std::string_view columnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    // The size is asked for after the text, because fetching the text may convert the value to
    // UTF-8 and change its length.
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Reads one row's value as the type it was stored with; nothing when the row does not hold one.
std::optional<PrefValue> readValue(sqlite3_stmt* statement) {
    int type = sqlite3_column_int(statement, 1);
    int storage = sqlite3_column_type(statement, 2);
    switch (type) {
        case StoredInt: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            // Read as 64 bits so that an oversized number is seen and rejected: 2147483648 gives
            // nothing, where a 32-bit read would wrap it to a negative value.
            sqlite3_int64 value = sqlite3_column_int64(statement, 2);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return PrefValue{static_cast<std::int32_t>(value)};
        }
        case StoredFloat:
            // SQLite stores a NaN as NULL.
            if (storage == SQLITE_NULL) return PrefValue{std::numeric_limits<float>::quiet_NaN()};
            if (storage != SQLITE_FLOAT) return std::nullopt;
            // `put` widened the float to a double, which is exact, so narrowing it here gives back
            // the same float.
            return PrefValue{static_cast<float>(sqlite3_column_double(statement, 2))};
        case StoredText:
            if (storage != SQLITE_TEXT) return std::nullopt;
            return PrefValue{std::string(columnText(statement, 2))};
        default:
            return std::nullopt;
    }
}

}  // namespace

// SQLite refuses to close a connection that still has unfinalised statements, so every statement
// must be gone before this runs.
void PrefsDatabase::CloseConnection::operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
void PrefsDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

PrefsDatabase::PrefsDatabase(Passkey, Connection connection) : db_(std::move(connection)) {}

// Members are destroyed in reverse order of declaration. `db_` is declared before the statements,
// so they are finalised first and the connection can close; keep it first in the class.
PrefsDatabase::~PrefsDatabase() = default;

PrefsDatabase::OpenResult PrefsDatabase::open(const std::filesystem::path& file, PrefEntries& entries) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can hand back a connection even when opening fails, so it gets its owner before the
    // code is looked at.
    Connection connection(raw);
    if (code != SQLITE_OK) {
        // Without a connection there is nothing to ask for a message, so the text then comes from
        // the code alone.
        std::string problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return {nullptr, damaged(code) ? OpenStatus::NotAStore : OpenStatus::Unavailable, std::move(problem)};
    }
    sqlite3_extended_result_codes(raw, 1);
    // A lock that outlasts the timeout surfaces as a busy error, which `damaged` does not match,
    // so the file is reported as Unavailable and not as NotAStore.
    sqlite3_busy_timeout(raw, busyTimeoutMs);

    auto database = std::make_unique<PrefsDatabase>(Passkey{}, std::move(connection));
    OpenResult result = database->prepareFile(entries);
    // Only a fully prepared database is handed out; otherwise the local pointer closes the
    // connection on return.
    if (result.status == OpenStatus::Ok) result.database = std::move(database);
    return result;
}

namespace {

// "file:" URI of a path, for opening options; everything but unreserved characters escaped.
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // The unsigned type keeps bytes above 127 valid for `isalnum` and for indexing `hex`. A space
    // (0x20) becomes "%20", and a '?' or '#' in a file name cannot cut the path short.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + std::string(query);
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::read(const std::filesystem::path& file, PrefEntries& entries) {
    // A plain read-only connection still sees commits left in the journal; where even that needs
    // files it cannot make, an immutable one reads the main file alone.
    OpenResult result;
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* raw = nullptr;
        const std::string uri = fileUri(file, query);
        int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Connection connection(raw);
        if (code != SQLITE_OK) {
            result = {nullptr, damaged(code) ? OpenStatus::NotAStore : OpenStatus::Unavailable,
                      raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
            continue;
        }
        sqlite3_extended_result_codes(raw, 1);
        PrefsDatabase reader(Passkey{}, std::move(connection));
        // Rows gather here first, so a failed attempt leaves `entries` untouched and passes no
        // partial rows to the next one. A file without the table counts as read, with no entries.
        PrefEntries found;
        bool hasTable = false;
        result = reader.check();
        if (result.status == OpenStatus::Ok) result = reader.checkLayout(hasTable);
        if (result.status == OpenStatus::Ok && hasTable) result = reader.load(found);
        if (result.status == OpenStatus::Ok) {
            entries = std::move(found);
            return {};
        }
        // Damage or a foreign layout found by the checks is final; only an Unavailable result
        // moves on to the immutable attempt.
        if (result.status == OpenStatus::NotAStore) return result;
    }
    return result;
}

// Every check that could reject the file runs before anything is written to it.
PrefsDatabase::OpenResult PrefsDatabase::prepareFile(PrefEntries& entries) {
    if (OpenResult result = check(); result.status != OpenStatus::Ok) return result;
    bool hasTable = false;
    if (OpenResult result = checkLayout(hasTable); result.status != OpenStatus::Ok) return result;
    if (hasTable) {
        if (OpenResult result = load(entries); result.status != OpenStatus::Ok) return result;
    }
    // From here on the file is changed. `entries` is already filled at this point, even if one of
    // the remaining steps fails.
    if (OpenResult result = configure(); result.status != OpenStatus::Ok) return result;
    return prepareStatements();
}

// Must run before any other call on the connection, because SQLite keeps only the latest message.
// Callers' local statements are finalised after the message has been copied.
PrefsDatabase::OpenResult PrefsDatabase::failure(int code, std::string_view doing) const {
    std::string problem = std::string(doing) + ": " + sqlite3_errmsg(db_.get());
    return {nullptr, damaged(code) ? OpenStatus::NotAStore : OpenStatus::Unavailable, std::move(problem)};
}

// A damaged page would otherwise surface later as a failed save or a wrong read; the file is
// small, so a full structural check at start-up costs next to nothing.
PrefsDatabase::OpenResult PrefsDatabase::check() {
    Statement statement;
    if (!prepare("PRAGMA quick_check", statement)) return failure(sqlite3_errcode(db_.get()), "checking the file");
    // SQLite reads the file lazily, so one that is not a database usually opens without complaint
    // and is first noticed here.
    int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return failure(code, "checking the file");
    // A sound file yields the single row "ok". Otherwise the rows describe problems, and the first
    // is enough to reject the file.
    std::string verdict(columnText(statement.get(), 0));
    if (verdict == "ok") return {};
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    if (verdict.size() > maxReportedProblem) verdict = verdict.substr(0, maxReportedProblem) + "...";
    return {nullptr, OpenStatus::NotAStore, "damaged database: " + verdict};
}

// A table "prefs" with other columns belongs to some other program: not ours to write into.
PrefsDatabase::OpenResult PrefsDatabase::checkLayout(bool& hasTable) {
    Statement columns;
    if (!prepare("PRAGMA table_info(prefs)", columns)) return failure(sqlite3_errcode(db_.get()), "reading the layout");
    std::string found;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (!found.empty()) found += ", ";
        found += columnText(columns.get(), 1);
    }
    if (code != SQLITE_DONE) return failure(code, "reading the layout");
    hasTable = !found.empty();
    if (hasTable && found != "key, type, value")
        return {nullptr, OpenStatus::NotAStore, "a table \"prefs\" with other columns (" + found + ")"};
    return {};
}

PrefsDatabase::OpenResult PrefsDatabase::configure() {
    Statement journal;
    if (!prepare("PRAGMA journal_mode=WAL", journal)) return failure(sqlite3_errcode(db_.get()), "setting the journal");
    int code = sqlite3_step(journal.get());
    if (code != SQLITE_ROW) return failure(code, "setting the journal");
    std::string_view mode = columnText(journal.get(), 0);
    if (mode != "wal")
        return {nullptr, OpenStatus::Unavailable,
                "the file cannot use a write-ahead journal (mode " + std::string(mode) + ")"};
    // Only one row was stepped, so the statement is still active; finalising it ends it before the
    // setup runs. `mode` points into it and must not be used afterwards.
    journal.reset();

    // `value` has no declared type, so SQLite keeps each value in the storage class it was bound
    // with, which `readValue` checks. It also lacks NOT NULL, because a NaN arrives as NULL.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
    code = sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failure(code, "creating the table");
    return {};
}

PrefsDatabase::OpenResult PrefsDatabase::prepareStatements() {
    struct Entry {
        std::string_view sql;
        Statement& statement;
    };
    // Each entry refers to a member, so the loop fills the members directly. The table must exist
    // by now, or the statements naming it would not compile.
    Entry entries[] = {
        {"BEGIN IMMEDIATE", begin_},
        {"COMMIT", commit_},
        {"ROLLBACK", rollback_},
        {"DELETE FROM prefs", clear_},
        {"INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", put_},
        {"DELETE FROM prefs WHERE key = ?1", erase_},
    };
    for (auto& entry : entries)
        if (!prepare(entry.sql, entry.statement))
            return failure(sqlite3_errcode(db_.get()), "preparing the statements");
    return {};
}

PrefsDatabase::OpenResult PrefsDatabase::load(PrefEntries& entries) {
    Statement select;
    if (!prepare("SELECT key, type, value FROM prefs", select)) return failure(sqlite3_errcode(db_.get()), "reading");
    int skipped = 0;
    std::string firstSkipped;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key(columnText(select.get(), 0));
        if (auto value = readValue(select.get())) {
            entries.insert_or_assign(std::move(key), std::move(*value));
        } else if (skipped++ == 0) {
            firstSkipped = std::move(key);
        }
    }
    if (code != SQLITE_DONE) return failure(code, "reading");
    if (skipped > 0)
        Log::warning(std::string("preferences file ") + sqlite3_db_filename(db_.get(), "main") + ": ignored " +
                     std::to_string(skipped) + " entries whose value is unreadable (first \"" + firstSkipped +
                     "\"); they read as defaults");
    return {};
}

bool PrefsDatabase::prepare(std::string_view sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                                  nullptr);
    // On an error `raw` is null, which leaves the caller's statement empty.
    statement.reset(raw);
    return code == SQLITE_OK;
}

bool PrefsDatabase::run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    // The reset makes the statement reusable and keeps a failed step's error on the connection for
    // `fail` to read. Clearing the bindings drops the pointers to the caller's text.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return true;
    return fail();
}

bool PrefsDatabase::fail() {
    lastError_ = sqlite3_errmsg(db_.get());
    return false;
}

// BEGIN IMMEDIATE takes the write lock at once, so a competing writer makes this call fail and not
// a later change.
bool PrefsDatabase::begin() { return run(begin_.get()); }
bool PrefsDatabase::clear() { return run(clear_.get()); }
bool PrefsDatabase::commit() { return run(commit_.get()); }

void PrefsDatabase::rollback() {
    // SQLite may have ended the transaction itself after an error, or `begin` may have failed. A
    // ROLLBACK would then fail too and replace the original cause in `lastError_`.
    if (!sqlite3_get_autocommit(db_.get())) run(rollback_.get());
}

bool PrefsDatabase::put(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* statement = put_.get();
    int code = bindText(statement, 1, key);
    if (code == SQLITE_OK) {
        // The type code and the value are bound in the same branch, so the stored code always
        // matches what `readValue` expects to find.
        code = std::visit(
            [statement](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    sqlite3_bind_int(statement, 2, StoredInt);
                    return sqlite3_bind_int(statement, 3, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    sqlite3_bind_int(statement, 2, StoredFloat);
                    return sqlite3_bind_double(statement, 3, static_cast<double>(v));
                } else {
                    sqlite3_bind_int(statement, 2, StoredText);
                    return bindText(statement, 3, v);
                }
            },
            value);
    }
    if (code != SQLITE_OK) {
        // `run` is not reached on this path, so the pointer to the key has to be dropped here.
        sqlite3_clear_bindings(statement);
        return fail();
    }
    return run(statement);
}

// Erasing an absent key succeeds, since a DELETE that matches no row still completes.
bool PrefsDatabase::erase(std::string_view key) {
    sqlite3_stmt* statement = erase_.get();
    if (bindText(statement, 1, key) != SQLITE_OK) return fail();
    return run(statement);
}

}  // namespace engine
