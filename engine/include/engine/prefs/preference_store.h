// The preference store: the player's saved state as text keys holding a 32-bit integer, a 32-bit float or a
// text, kept in one SQLite database file per profile directory.
//
// Writes and deletes live in memory until Save, which commits all of them in one transaction: after a crash
// every key holds the value of the last successful Save and nothing written later. Reads never touch the
// disk (the whole store is read once when it opens; a profile holds a few hundred keys at most).
//
// The store never fails to open. A file that is not a database or whose pages are damaged is moved aside
// under a timestamped name (never overwritten, never deleted) and the player starts from an empty profile; a
// file that cannot be opened for any other reason (permissions, locked by another copy of the game, disk
// trouble) is left alone and the store runs in memory only, so the game goes on and every Save reports the
// failure. Both cases are logged with the file and the problem and are kept in `problem()`.
//
// One profile has one writer. The store holds a lock on its profile for as long as it is open; a second copy
// of the game started on the same profile reads the saved state, says plainly that the profile is in use, and
// plays without saving, so it can never overwrite what the first copy saves with values it read earlier.
// (It does not exit: a player who opened the game twice loses nothing by playing in the second window, and
// tools that ride maps side by side on one profile keep working.)
//
// The app plugs the store into the engine as a system; game code reaches it through
// Engine::GetSystem<PreferenceStore>().
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/engine.h"

struct sqlite3;

namespace qv {

class PreferenceStore : public EngineSystem {
  public:
    // The file inside a profile directory.
    static constexpr const char* FILE_NAME = "prefs.sqlite3";
    // Held locked by the copy of the game that writes the profile.
    static constexpr const char* LOCK_FILE_NAME = "prefs.lock";

    // Opens or creates `<profileDir>/prefs.sqlite3`, creating the directory if it is missing.
    explicit PreferenceStore(const std::string& profileDir);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The profile directory used without --profile: $XDG_DATA_HOME/quorvane, or ~/.local/share/quorvane;
    // empty when the user has no home folder (the store then saves nothing and says so).
    static std::string DefaultProfileDir();

    // Reads return `defaultValue` when the key is absent or holds another kind of value.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Writes replace the key's value whatever its kind. In memory until Save.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending write and delete in one transaction. Returns false (and logs why) when the commit
    // failed or the store has no file; the stored file is then unchanged and the writes stay pending, so a
    // later Save may still make them durable.
    bool Save();
    // While one lives, every Save of the store is held back and made as one commit when it ends: changes that
    // belong together (a finish's stars and best time) are durable together or not at all.
    class SaveTogether {
      public:
        explicit SaveTogether(PreferenceStore* store);
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;

      private:
        PreferenceStore* store_;
    };

    // Whether there are writes or deletes that Save has not made durable yet.
    bool HasPendingChanges() const { return deleteAllPending_ || !dirty_.empty(); }

    // The database file.
    const std::string& path() const { return path_; }
    // False when the store runs in memory only because its file could not be opened.
    bool persistent() const { return db_ != nullptr; }
    // True when another copy of the game holds this profile: this store reads it but never saves.
    bool inUseElsewhere() const { return inUseElsewhere_; }
    // What went wrong when the store opened, with the file named; empty after a clean open.
    const std::string& problem() const { return problem_; }
    // Where a damaged file was moved, or empty.
    const std::string& movedAsidePath() const { return movedAside_; }

  private:
    using Value = std::variant<int, float, std::string>;

    struct LoadFailure {
        std::string what;
        bool damaged = false;  // the file is not a database or its pages are broken
    };

    void Open(const std::string& profileDir);
    bool LockProfile(const std::string& profileDir);
    bool Load(LoadFailure& failure, bool readOnly = false);
    void Close();
    void MarkDirty(std::string_view key);

    std::string path_;
    std::string problem_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys written or deleted since the last Save
    bool deleteAllPending_ = false;
    bool unsavedReported_ = false;
    int lockFile_ = -1;
    bool inUseElsewhere_ = false;
    int holdSaves_ = 0;
    bool saveHeld_ = false;
    // A new file has no table yet: it is made by the first Save, in the same commit as the first values,
    // so that a new profile's start waits for no write to the disk.
    bool tablePending_ = false;
};

}  // namespace qv
