/*
 * Holds a profile's preferences in memory and saves the changes to an SQLite file. Open takes the
 * profile's lock, then Load reads the rows into values_, which the getters answer from. Setters
 * and deletes change that map and note the key in dirty_; Save replays the noted keys in one
 * transaction, writing those still in the map and deleting the rest. Without the lock or a usable
 * file db_ stays null, and the store goes on in memory without writing.
 */
#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/user_dirs.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// How a value's kind is stored in the `kind` column.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

// `value` has no declared type, so SQLite stores it as it was bound. The CHECK mirrors Kind, and
// IF NOT EXISTS leaves an existing table alone: a new kind would also need old tables changed.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value NOT NULL"
    ") WITHOUT ROWID";

// A prepared statement that finalizes itself.
class Statement {
  public:
    // A failed prepare leaves stmt_ null and the reason in rc_, so callers test ok() before they
    // step.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// The connection's message belongs to its latest call, so this has to run before any other call on
// it. The code's own text stands in when there is no connection or it has no error to tell.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty() || text == "not an error") text = sqlite3_errstr(rc);
    return text;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The companion files SQLite keeps next to a database; a hot journal belongs to the file it was written for.
constexpr const char* COMPANIONS[] = {"-journal", "-wal", "-shm"};

// Moves a damaged database (and its companion files) to a free timestamped name beside it. Never replaces an
// existing file: rename would, so the name is checked first.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& why) {
    // The timestamp counts whole seconds, so two moves within one second share this base; the
    // second then gets "-1" at its end.
    std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    // The journal's name must be free as well, or the move would replace an older journal or leave
    // a foreign one beside the moved file.
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-journal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A journal left at the old path would be taken for the journal of the fresh database made
    // there next.
    for (const char* suffix : COMPANIONS) {
        std::error_code companion;
        if (fs::exists(path + suffix, companion)) fs::rename(path + suffix, target + suffix, companion);
    }
    movedTo = target;
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& profileDir) {
    Open(profileDir);
}

PreferenceStore::~PreferenceStore() {
    // The database is closed while the lock is still held, so another copy cannot take the profile
    // with this connection open.
    Close();
    if (lockFile_ >= 0) ::close(lockFile_);  // releases the lock
}

PreferenceStore::SaveTogether::SaveTogether(PreferenceStore* store) : store_(store) {
    // Counted, so that these objects can nest; the store must outlive them.
    if (store_) ++store_->holdSaves_;
}

PreferenceStore::SaveTogether::~SaveTogether() {
    // Only the outermost one saves, and only if Save was called meanwhile. The count is zero by
    // then, so this Save really writes.
    if (!store_ || --store_->holdSaves_ > 0) return;
    if (std::exchange(store_->saveHeld_, false)) store_->Save();
}

// The lock lives in a file of its own beside the database, so that SQLite's own locking is left as it is. The
// system drops it when the process ends in any way, a kill included.
bool PreferenceStore::LockProfile(const std::string& profileDir) {
    const std::string lockPath = (fs::path(profileDir) / LOCK_FILE_NAME).string();
    // O_CLOEXEC keeps the descriptor out of programs the game starts, which could otherwise hold
    // the lock after it ends. O_NOFOLLOW refuses a symbolic link in the lock file's place.
    lockFile_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFile_ < 0) {
        problem_ = "preference store " + path_ + ": cannot open the lock file " + lockPath + ": " +
                   std::strerror(errno) + "; nothing will be saved this session";
        return false;
    }
    // LOCK_NB answers at once instead of waiting for the other holder. The descriptor stays open
    // for the store's life, since closing it gives the lock up.
    if (::flock(lockFile_, LOCK_EX | LOCK_NB) == 0) return true;
    // Only this error means another holder. After any other, inUseElsewhere_ stays false and Open
    // does not read the saved state.
    if (errno == EWOULDBLOCK) {
        inUseElsewhere_ = true;
        problem_ = "preference store " + path_ +
                   ": this profile is in use by another copy of the game; this copy plays without saving, "
                   "so that nothing the other copy saves is overwritten";
    } else {
        problem_ = "preference store " + path_ + ": cannot lock the profile: " + std::strerror(errno) +
                   "; nothing will be saved this session";
    }
    return false;
}

std::string PreferenceStore::DefaultProfileDir() {
    // An empty result, when there is no home folder, is what Open takes as having no profile.
    const std::string base = UserDataHome();
    return base.empty() ? std::string() : (fs::path(base) / "quorvane").string();
}

void PreferenceStore::Open(const std::string& profileDir) {
    if (profileDir.empty()) {
        path_ = FILE_NAME;
        problem_ =
            "preference store: no profile folder (there is no home folder; give one with --profile); "
            "nothing will be saved this session";
        Log::Error(problem_);
        return;
    }
    path_ = (fs::path(profileDir) / FILE_NAME).string();
    std::error_code ec;
    fs::create_directories(profileDir, ec);
    if (ec) {
        problem_ = "preference store " + path_ + ": cannot create the profile directory: " + ec.message() +
                   "; nothing will be saved this session";
        Log::Error(problem_);
        return;
    }
    // The lock comes before SQLite touches the file, so the recovery below cannot move a database
    // away from under another copy that holds the lock.
    if (!LockProfile(profileDir)) {
        Log::Error(problem_);
        // The saved state is still read, so this copy shows the player's progress; it only never writes.
        if (inUseElsewhere_ &&
            sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            LoadFailure failure;
            // A failed Load may already have put some keys in the map; half a profile is dropped
            // for none.
            if (!Load(failure, true)) values_.clear();
        }
        // With db_ null again, Save refuses to write.
        Close();
        return;
    }

    // Two attempts: the file as it is, then, if it was damaged and has been moved aside, a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LoadFailure failure;
        // SQLite usually hands back a connection even when opening fails: it holds the error text
        // and must still be closed.
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            // Another copy of the game may be saving at this moment; wait for it rather than fail.
            sqlite3_busy_timeout(db_, 2000);
            if (Load(failure)) {
                // SQLite can fall back to reading only when the file may not be written. The
                // loaded values stay in use, and the player is told now rather than at the first
                // failed save.
                if (sqlite3_db_readonly(db_, "main") == 1) {
                    problem_ =
                        "preference store " + path_ + ": the file is read-only; changes will not be saved";
                    Log::Error(problem_);
                }
                return;
            }
        } else {
            failure = {ErrorText(db_, rc), IsDamage(rc)};
        }
        // Closed before the file is moved, and emptied of any keys read before the failure, so the
        // second attempt starts clean.
        Close();
        values_.clear();

        // Only damage justifies moving the file. A busy database or a refused permission says
        // nothing against its contents, and a second damaged result ends the attempts.
        if (!failure.damaged || attempt > 0) {
            problem_ = "preference store " + path_ + ": cannot open: " + failure.what +
                       "; the file is left as it is and nothing will be saved this session";
            Log::Error(problem_);
            return;
        }
        // Nothing can be read from a damaged file, so keeping it in place would only stop the player from
        // saving. Its bytes are kept beside it for recovery by hand.
        std::string why;
        if (!MoveAside(path_, movedAside_, why)) {
            problem_ = "preference store " + path_ + ": the file is damaged (" + failure.what +
                       ") and could not be moved aside: " + why + "; nothing will be saved this session";
            Log::Error(problem_);
            return;
        }
        // problem_ keeps this text even when the second attempt succeeds, so the loss can still be
        // told.
        problem_ = "preference store " + path_ + ": the file is damaged (" + failure.what +
                   "); moved it to " + movedAside_ + " and started an empty profile";
        Log::Error(problem_);
    }
}

// Checks the file, sets the journal up and reads every key.
bool PreferenceStore::Load(LoadFailure& failure, bool readOnly) {
    auto fail = [&](int rc) {
        failure = {ErrorText(db_, rc), IsDamage(rc)};
        return false;
    };
    {
        // An intact file gives the single row "ok"; the argument 1 stops the check at its first
        // finding. A file that is no database fails in the prepare or the step instead.
        Statement check(db_, "PRAGMA quick_check(1)");
        if (!check.ok()) return fail(check.rc());
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string verdict = text ? text : "";
        if (verdict != "ok") {
            // The finding spans lines; keep the log line whole.
            for (char& ch : verdict)
                if (ch == '\n') ch = ' ';
            failure = {verdict, true};
            return false;
        }
    }
    int rc = SQLITE_OK;
    // A rollback journal with full syncs: each Save is one durable commit and the profile stays one file.
    if (!readOnly &&
        (!Exec(db_, "PRAGMA journal_mode=DELETE", rc) || !Exec(db_, "PRAGMA synchronous=FULL", rc)))
        return fail(rc);
    // A read-only connection goes straight to the select. If the table is missing that fails, and
    // Open carries on with an empty map.
    if (!readOnly) {
        Statement table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (!table.ok()) return fail(table.rc());
        rc = sqlite3_step(table.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
        // Save creates the table inside its own transaction, so the table and the first values
        // arrive in one commit.
        tablePending_ = rc == SQLITE_DONE;
        if (tablePending_) return true;  // nothing saved yet
    }

    Statement select(db_, "SELECT key, kind, value FROM prefs");
    if (!select.ok()) return fail(select.rc());
    sqlite3_stmt* s = select.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!keyText) continue;
        // The length is asked after the text, because fetching the text may convert the value;
        // using it also keeps any zero bytes inside the key.
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        // A row of any other kind matches no case and is skipped.
        switch (static_cast<Kind>(sqlite3_column_int(s, 1))) {
            case Kind::Int: {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                // SQLite integers have 64 bits: 3000000000 is above 2147483647 and would change
                // its value in the cast. The row itself stays in the file until its key is set or
                // deleted.
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    Log::Warning("preference store " + path_ + ": key '" + key +
                                 "' holds an integer out of range; reading it as absent");
                    continue;
                }
                values_[key] = static_cast<int>(v);
                break;
            }
            case Kind::Float:
                values_[key] = static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case Kind::Text: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                values_[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                break;
            }
        }
    }
    // Only SQLITE_DONE means every row was read. Any other end fails, with the keys read so far
    // still in values_ for the caller to clear.
    return rc == SQLITE_DONE || fail(rc);
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    // Null makes a second Close harmless and is how Save knows there is no file.
    db_ = nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion between kinds: a key stored as a float or text gives the default here, even
    // where its value would fit. GetFloat and GetString keep the same rule.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::MarkDirty(std::string_view key) {
    // Looked up first, so a key already noted costs no new string.
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    // Replaces a value of another kind too. The file is untouched until Save.
    values_.insert_or_assign(std::string(key), value);
    MarkDirty(key);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    MarkDirty(key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    MarkDirty(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // Noted even when the map lacks the key, so a row that Load skipped is deleted from the file
    // as well.
    MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier changes are covered by emptying the table. Keys set from here on are noted afresh
    // and written after that delete.
    dirty_.clear();
    deleteAllPending_ = true;
}

bool PreferenceStore::Save() {
    if (holdSaves_ > 0) {
        // True here means put off, not written: the last SaveTogether to end does the saving and
        // drops its result.
        saveHeld_ = true;
        return true;
    }
    if (!db_) {
        // Logged once per store, though each call still returns false.
        if (!unsavedReported_)
            Log::Error("preference store " + path_ + ": not saved; " +
                       (inUseElsewhere_ ? "another copy of the game has this profile open"
                                        : "the file could not be opened when the game started") +
                       ", so changes stay in memory only");
        unsavedReported_ = true;
        return false;
    }
    if (!HasPendingChanges()) return true;

    int rc = SQLITE_OK;
    auto fail = [&](int code) {
        // Read before the rollback, which would replace the connection's message.
        std::string what = ErrorText(db_, code);
        // Autocommit is on when no transaction is open, as after a failed BEGIN or when SQLite has
        // rolled back by itself. dirty_ and the pending flags are kept, so the next Save tries the
        // same changes again.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("preference store " + path_ + ": could not save: " + what +
                   "; the saved state is unchanged");
        return false;
    };

    // IMMEDIATE takes the write lock at the start, so a busy database shows up here, before any
    // change is made.
    if (!Exec(db_, "BEGIN IMMEDIATE", rc)) return fail(rc);
    // The table has to exist before the statements below are prepared, and the full delete has to
    // run before the loop, or it would remove the new values.
    if (tablePending_ && !Exec(db_, SCHEMA, rc)) return fail(rc);
    if (deleteAllPending_ && !Exec(db_, "DELETE FROM prefs", rc)) return fail(rc);

    Statement write(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    if (!write.ok()) return fail(write.rc());
    Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!erase.ok()) return fail(erase.rc());

    // The map's present state decides, not the history: a key set to 5, then to 7, is written once
    // as 7, and one set and then deleted is only erased.
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? erase.get() : write.get();
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // SQLITE_STATIC makes SQLite use these bytes without a copy. They belong to dirty_ and
        // values_, which must not change until the step is done.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(s, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(s, 2, static_cast<int>(Kind::Float));
                // Each float is exact as a double, so Load's narrowing gives back the same value.
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& t = std::get<std::string>(v);
                sqlite3_bind_int(s, 2, static_cast<int>(Kind::Text));
                sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(s);
        // One failed key gives up the whole batch, so the file never holds part of a save.
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (!Exec(db_, "COMMIT", rc)) return fail(rc);

    // Forgotten only after the commit has succeeded; clearing earlier would lose the changes if it
    // failed.
    dirty_.clear();
    deleteAllPending_ = false;
    tablePending_ = false;
    return true;
}

}  // namespace qv
