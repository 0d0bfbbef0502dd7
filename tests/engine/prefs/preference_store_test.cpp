#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

long FilesBesideTheLock(const fs::path& dir) {
    long count = 0;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != PreferenceStore::LOCK_FILE_NAME) ++count;
    return count;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-prefs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        fs::remove_all(dir);
    }
    std::unique_ptr<PreferenceStore> Open() { return std::make_unique<PreferenceStore>(dir.string()); }
    fs::path file() const { return dir / PreferenceStore::FILE_NAME; }

    fs::path dir;
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(PreferenceStoreTest, CreatesTheProfileDirectoryAndOpensClean) {
    dir /= "nested/profile";
    auto store = Open();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->path(), file().string());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(errors.empty());
}

// A new profile's start writes nothing to the disk (it would wait for it): the first Save makes the file's
// table together with its values, and an empty file left by a session that saved nothing opens as new.
TEST_F(PreferenceStoreTest, ANewProfileIsWrittenFirstByItsFirstSave) {
    Open().reset();
    EXPECT_EQ(fs::file_size(file()), 0u);
    auto store = Open();
    EXPECT_EQ(store->problem(), "");
    store->SetInt("coin", 40);
    store->DeleteAll();
    store->SetInt("Star At Map1", 2);
    EXPECT_TRUE(store->Save());
    EXPECT_GT(fs::file_size(file()), 0u);
    store.reset();
    auto again = Open();
    EXPECT_EQ(again->GetInt("Star At Map1", 0), 2);
    EXPECT_FALSE(again->HasKey("coin"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreferenceStoreTest, WritesAreLostWithoutSaveAndKeptWithIt) {
    {
        auto store = Open();
        store->SetInt("coin", 250);
        store->SetFloat("Best Time At Map3", 41.37f);
        store->SetString("keyrate", "keyrate");
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->HasPendingChanges());

        // Dropped without a Save: the connection closes with nothing committed.
        store->SetInt("coin", 999);
        store->SetInt("Spin", 3);
        store->DeleteKey("keyrate");
        EXPECT_TRUE(store->HasPendingChanges());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("coin", 0), 250);
    EXPECT_EQ(store->GetFloat("Best Time At Map3", 9999.0f), 41.37f);
    EXPECT_EQ(store->GetString("keyrate", ""), "keyrate");
    EXPECT_FALSE(store->HasKey("Spin"));
}

// A real crash: the process ends without destructors between a Save and the next one.
TEST_F(PreferenceStoreTest, AfterACrashEveryKeyHoldsItsLastSavedValue) {
    // Forked, so the child writes into this test's profile directory.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            auto* store = new PreferenceStore(dir.string());
            store->SetInt("map", 7);
            store->SetInt("TRYSKIN", 4);
            if (!store->Save()) std::_Exit(3);
            store->SetInt("map", 8);
            store->DeleteKey("TRYSKIN");
            store->SetString("GIFTDATA", "{}");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    auto store = Open();
    EXPECT_EQ(store->GetInt("map", 1), 7);
    EXPECT_EQ(store->GetInt("TRYSKIN", -1), 4);
    EXPECT_FALSE(store->HasKey("GIFTDATA"));
}

// A write that fails halfway through a Save (a trigger in the file refuses one key) must leave every key of
// that Save as it was, and the writes stay pending for the next Save.
TEST_F(PreferenceStoreTest, SaveIsOneTransaction) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 1);
    ASSERT_TRUE(store->Save());

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'zz' "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    // Keys are written in order, so "a" and "b" are already changed inside the transaction when "zz" fails.
    store->SetInt("a", 2);
    store->DeleteKey("b");
    store->SetInt("zz", 1);
    EXPECT_FALSE(store->Save());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("injected failure"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(file().string()), std::string::npos) << errors.back();
    EXPECT_TRUE(store->HasPendingChanges());
    {
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("a", 0), 1);
        EXPECT_EQ(reopened->GetInt("b", 0), 1);
        EXPECT_FALSE(reopened->HasKey("zz"));
    }

    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_TRUE(store->Save());
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("a", 0), 2);
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_EQ(reopened->GetInt("zz", 0), 1);
}

TEST_F(PreferenceStoreTest, DeletesReachTheFileWithTheNextSave) {
    {
        auto store = Open();
        store->SetInt("KEYTRYSKIN4", 1);
        store->SetInt("TRYSKIN", 4);
        store->SetInt("KEYSKIN4", 1);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("KEYTRYSKIN4");
        store->DeleteKey("TRYSKIN");
        EXPECT_FALSE(store->HasKey("TRYSKIN"));
        EXPECT_EQ(store->GetInt("TRYSKIN", -1), -1);
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("KEYTRYSKIN4"));
        EXPECT_FALSE(store->HasKey("TRYSKIN"));
        EXPECT_TRUE(store->HasKey("KEYSKIN4"));

        // Everything goes, but what is written after DeleteAll is kept.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("KEYSKIN4"));
        store->SetInt("map", 2);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("KEYSKIN4"));
    EXPECT_EQ(store->GetInt("map", 1), 2);
}

// Each kind reads back as itself after reopening, and as the caller's default through another kind.
TEST_F(PreferenceStoreTest, ValuesKeepTheirKindAndOtherKindsReadTheDefault) {
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    const std::string text = std::string("quote \" nul \0 end", 17) + " \xc3\xa9";
    {
        auto store = Open();
        store->SetInt("int", -2147483647 - 1);
        store->SetFloat("float", 0.1f);
        store->SetString("text", text);
        store->SetInt(awkwardKey, 5);
        store->SetInt("retyped", 3);
        store->SetString("retyped", "now a text");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("int", 0), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("float", 0.0f), 0.1f);
    EXPECT_EQ(store->GetString("text", ""), text);
    EXPECT_EQ(store->GetInt(awkwardKey, 0), 5);
    EXPECT_EQ(store->GetString("retyped", ""), "now a text");

    EXPECT_EQ(store->GetFloat("int", 9999.0f), 9999.0f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "d"), "d");
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("text", 2.5f), 2.5f);
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_TRUE(store->HasKey("int"));
}

// A damaged file is reported, kept byte for byte beside its old name, and the game goes on with a fresh
// profile that saves.
TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWholeAndTheGameGoesOn) {
    struct Case {
        const char* name;
        bool fromRealStore;
    };
    for (const Case& c : {Case{"not a database", false}, Case{"broken pages", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        errors.clear();
        if (c.fromRealStore) {
            {
                auto store = Open();
                for (int i = 0; i < 400; ++i)
                    store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                ASSERT_TRUE(store->Save());
            }
            std::string bytes = ReadBytes(file());
            ASSERT_GT(bytes.size(), 3 * 4096u);
            for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
            WriteBytes(file(), bytes);
        } else {
            std::string junk;
            for (int i = 0; i < 300; ++i) junk += "saved state? no, just text. ";
            WriteBytes(file(), junk);
        }
        const std::string before = ReadBytes(file());

        auto store = Open();
        EXPECT_TRUE(store->persistent());
        ASSERT_FALSE(store->movedAsidePath().empty());
        EXPECT_EQ(ReadBytes(store->movedAsidePath()), before);
        EXPECT_EQ(fs::path(store->movedAsidePath()).parent_path(), dir);
        EXPECT_NE(store->problem().find(file().string()), std::string::npos) << store->problem();
        EXPECT_NE(store->problem().find("damaged"), std::string::npos) << store->problem();
        EXPECT_NE(store->problem().find(store->movedAsidePath()), std::string::npos) << store->problem();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], store->problem());

        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("map", 3);
        EXPECT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(Open()->GetInt("map", 1), 3);
        // The fresh file and the damaged one, nothing else.
        EXPECT_EQ(FilesBesideTheLock(dir), 2);
    }
}

// A file the store cannot open for another reason may be fine: it is left alone and the game plays on
// without saving.
TEST_F(PreferenceStoreTest, UnopenableFileIsLeftAloneAndSavesFail) {
    fs::create_directories(file());
    WriteBytes(file() / "keep", "x");
    auto store = Open();
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_NE(store->problem().find(file().string()), std::string::npos) << store->problem();
    store->SetInt("coin", 5);
    EXPECT_EQ(store->GetInt("coin", 0), 5);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(ReadBytes(file() / "keep"), "x");
    EXPECT_EQ(FilesBesideTheLock(dir), 1);
}

// Two copies of the game on one profile: the second reads the saved state, says the profile is in use, and
// never writes, so nothing the first saves is overwritten by what the second read at its start.
TEST_F(PreferenceStoreTest, ASecondStoreOnAProfileInUseReadsButNeverSaves) {
    auto first = Open();
    first->SetInt("Star At Map3", 1);
    first->SetFloat("Best Time At Map3", 23.8f);
    ASSERT_TRUE(first->Save());

    auto second = Open();
    EXPECT_TRUE(second->inUseElsewhere());
    EXPECT_FALSE(second->persistent());
    EXPECT_EQ(second->GetInt("Star At Map3", 0), 1);
    EXPECT_NE(second->problem().find("in use by another copy of the game"), std::string::npos)
        << second->problem();
    EXPECT_NE(second->problem().find(file().string()), std::string::npos) << second->problem();

    first->SetInt("Star At Map3", 3);
    first->SetFloat("Best Time At Map3", 14.75f);
    ASSERT_TRUE(first->Save());
    // The second copy's finish of the same map is slower and worth fewer stars.
    second->SetInt("Star At Map3", 1);
    second->SetFloat("Best Time At Map3", 23.8f);
    EXPECT_FALSE(second->Save());
    second.reset();
    first.reset();

    auto after = Open();
    EXPECT_FALSE(after->inUseElsewhere());
    EXPECT_EQ(after->GetInt("Star At Map3", 0), 3);
    EXPECT_EQ(after->GetFloat("Best Time At Map3", 9999.0f), 14.75f);
    // Once the first copy has gone the profile is free to write.
    after->SetInt("coin", 7);
    EXPECT_TRUE(after->Save());
}

// The lock goes with the process, however it ends: a killed game leaves its profile usable.
TEST_F(PreferenceStoreTest, AKilledGameLeavesItsProfileFree) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            auto* store = new PreferenceStore(dir.string());
            store->SetInt("map", 4);
            if (!store->Save()) std::_Exit(3);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    auto store = Open();
    EXPECT_FALSE(store->inUseElsewhere());
    EXPECT_EQ(store->GetInt("map", 1), 4);
    store->SetInt("map", 5);
    EXPECT_TRUE(store->Save());
}

TEST_F(PreferenceStoreTest, SavesTogetherMakeOneCommit) {
    auto store = Open();
    {
        PreferenceStore::SaveTogether together(store.get());
        store->SetInt("Star At Map2", 3);
        EXPECT_TRUE(store->Save());
        // Held back: a second store sees nothing yet (read through SQLite, as after a kill here).
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // A new profile's table is made by its first commit: no table is nothing saved too.
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(s, 0), 0);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        store->SetFloat("Best Time At Map2", 30.5f);
        store->Save();
        EXPECT_TRUE(store->HasPendingChanges());
    }
    EXPECT_FALSE(store->HasPendingChanges());
    store.reset();
    auto again = Open();
    EXPECT_EQ(again->GetInt("Star At Map2", 0), 3);
    EXPECT_EQ(again->GetFloat("Best Time At Map2", 9999.0f), 30.5f);
}

TEST(PreferenceStoreDefaultDir, FollowsXdgDataHomeElseHome) {
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
    setenv("HOME", "/home/rider", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PreferenceStore::DefaultProfileDir(), "/data/xdg/quorvane");
    setenv("XDG_DATA_HOME", "relative/xdg", 1);
    EXPECT_EQ(PreferenceStore::DefaultProfileDir(), "/home/rider/.local/share/quorvane");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultProfileDir(), "/home/rider/.local/share/quorvane");

    // The log follows the same rules.
    auto state = keep("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(Log::DefaultFilePath(), "/home/rider/.local/state/quorvane/quorvane.log");
    // Without $HOME both come from the user database's home folder, never from a shared folder.
    unsetenv("HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string userHome = user->pw_dir;
    EXPECT_EQ(PreferenceStore::DefaultProfileDir(), userHome + "/.local/share/quorvane");
    EXPECT_EQ(Log::DefaultFilePath(), userHome + "/.local/state/quorvane/quorvane.log");
    EXPECT_EQ(PreferenceStore::DefaultProfileDir().find(fs::temp_directory_path().string()),
              std::string::npos);
    setenv("HOME", "relative-home", 1);
    EXPECT_EQ(PreferenceStore::DefaultProfileDir(), userHome + "/.local/share/quorvane");

    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
    restore("XDG_STATE_HOME", state);
}

}  // namespace
}  // namespace qv
