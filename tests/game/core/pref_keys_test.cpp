/*
 * Pins the names and defaults under which the player's state is stored. Plain tests compare
 * constants and composed keys with literal texts; the fixture tests use the same keys on a
 * PreferenceStore in a temporary directory, once empty and once saved and reopened. Expected
 * values are spelled out as literals, so a changed constant fails here instead of moving the
 * expectation along with it.
 */
#include "game/core/pref_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs/preference_store.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The stored names are what existing profiles hold: a changed letter loses the player's state.
TEST(PrefKeys, TextsAreTheStoredNames) {
    struct Case {
        std::string_view constant;
        const char* text;
    };
    // KEYRATE and KEYRATE_VALUE share the text "keyrate", so they address one stored entry, and a
    // write through either is seen through both.
    const Case cases[] = {
        {PrefKeys::MAP, "map"},
        {PrefKeys::START_GAME_COUNT, "StartGameCount"},
        {PrefKeys::COIN, "coin"},
        {PrefKeys::SPIN, "Spin"},
        {PrefKeys::STAR_AT_MAP, "Star At Map"},
        {PrefKeys::BEST_TIME_AT_MAP, "Best Time At Map"},
        {PrefKeys::FREE_COIN, "FreeCoin"},
        {PrefKeys::KEYRATE, "keyrate"},
        {PrefKeys::KEYRATE_VALUE, "keyrate"},
        {PrefKeys::MUSIC, "MUSIC"},
        {PrefKeys::SOUND, "SOUND"},
        {PrefKeys::VIBRATION, "VIBRATION"},
        {PrefKeys::CURENTSKIN, "CURENTSKIN"},
        {PrefKeys::TRYSKIN, "TRYSKIN"},
        {PrefKeys::KEYSKIN, "KEYSKIN"},
        {PrefKeys::KEYTRYSKIN, "KEYTRYSKIN"},
        {PrefKeys::DAILY_BONUS, "DAILY_BONUS"},
        {PrefKeys::TUTORIAL_DONE, "TUTORIAL_DONE"},
        {PrefKeys::GHOSTS_OFF, "GHOSTS_OFF"},
        {PrefKeys::SPIN_RAWARD, "SpinRaward"},
        {PrefKeys::LASTTIMESPINFREE, "LASTTIMESPINFREE"},
        {PrefKeys::GIFTDATA, "GIFTDATA"},
        {PrefKeys::LASTTIMENOTIGIFT, "LASTTIMENOTIGIFT"},
    };
    // string_view against a C string compares the characters, so letter case, spaces and the odd
    // spellings all count.
    for (const Case& c : cases) EXPECT_EQ(c.constant, c.text);
}

TEST(PrefKeys, ComposedKeysAppendThePlainNumber) {
    // The number follows the name with no separator or padding, so the keys of maps 1, 10 and 12
    // all begin with "Star At Map1". They stay distinct only as whole strings.
    EXPECT_EQ(PrefKeys::StarAtMapKey(12), "Star At Map12");
    EXPECT_EQ(PrefKeys::StarAtMapKey(1), "Star At Map1");
    EXPECT_EQ(PrefKeys::StarAtMapKey(10), "Star At Map10");
    EXPECT_EQ(PrefKeys::BestTimeAtMapKey(80), "Best Time At Map80");
    EXPECT_EQ(PrefKeys::KeySkinKey(7), "KEYSKIN7");
    EXPECT_EQ(PrefKeys::KeySkinKey(0), "KEYSKIN0");
    EXPECT_EQ(PrefKeys::KeyTrySkinKey(23), "KEYTRYSKIN23");
}

// Gives each test its own profile directory. The process id and the test name are both in the
// path, so test processes running side by side do not share a store.
class PrefKeysStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-prefkeys-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers of an earlier run that never reached
        // TearDown are cleared first.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// What a new player starts with.
TEST_F(PrefKeysStoreTest, EmptyStoreReadsTheDefaults) {
    PreferenceStore store(dir.string());
    struct IntCase {
        std::string_view key;
        int defaultValue;
        int expected;
    };
    // The second column is handed to GetInt as the fallback and the third is what must come back,
    // which checks the constant and the absence of a stored value together.
    const IntCase ints[] = {
        {PrefKeys::MAP, PrefKeys::MAP_DEFAULT, 1},
        {PrefKeys::START_GAME_COUNT, PrefKeys::START_GAME_COUNT_DEFAULT, 0},
        {PrefKeys::COIN, PrefKeys::COIN_DEFAULT, 0},
        {PrefKeys::SPIN, PrefKeys::SPIN_DEFAULT, 0},
        {PrefKeys::CURENTSKIN, PrefKeys::CURENTSKIN_DEFAULT, 0},
        {PrefKeys::TRYSKIN, PrefKeys::TRYSKIN_DEFAULT, -1},
        {PrefKeys::DAILY_BONUS, PrefKeys::DAILY_BONUS_DEFAULT, -1},
    };
    for (const IntCase& c : ints) EXPECT_EQ(store.GetInt(c.key, c.defaultValue), c.expected) << c.key;
    for (int map = 1; map <= 81; ++map) {
        EXPECT_EQ(store.GetInt(PrefKeys::StarAtMapKey(map), PrefKeys::STAR_AT_MAP_DEFAULT), 0);
        EXPECT_EQ(store.GetFloat(PrefKeys::BestTimeAtMapKey(map), PrefKeys::BEST_TIME_AT_MAP_DEFAULT),
                  9999.0f);
    }
    // Absent means: free coins claimable, rate prompt allowed, music and sound on, vibration off, no skin
    // owned or tried beyond the defaults, new reward tables, a free spin and the gift badge.
    for (std::string_view key :
         {PrefKeys::FREE_COIN, PrefKeys::KEYRATE, PrefKeys::MUSIC, PrefKeys::SOUND, PrefKeys::VIBRATION,
          PrefKeys::SPIN_RAWARD, PrefKeys::LASTTIMESPINFREE, PrefKeys::GIFTDATA, PrefKeys::LASTTIMENOTIGIFT})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_FALSE(store.HasKey(PrefKeys::KeySkinKey(1)));
    EXPECT_FALSE(store.HasKey(PrefKeys::KeyTrySkinKey(1)));
}

TEST_F(PrefKeysStoreTest, MapOneAndMapTenAreKeptApart) {
    {
        // The inner scope destroys this store after saving, so the reads below go through a new
        // one and must get their values from disk.
        PreferenceStore store(dir.string());
        store.SetInt(PrefKeys::StarAtMapKey(1), 3);
        store.SetInt(PrefKeys::StarAtMapKey(10), 1);
        store.SetFloat(PrefKeys::BestTimeAtMapKey(1), 12.5f);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(dir.string());
    EXPECT_EQ(store.GetInt(PrefKeys::StarAtMapKey(1), 0), 3);
    EXPECT_EQ(store.GetInt(PrefKeys::StarAtMapKey(10), 0), 1);
    // "Star At Map100" was never written, though two stored keys are prefixes of it; a lookup by
    // prefix would give 1 or 3 here.
    EXPECT_EQ(store.GetInt(PrefKeys::StarAtMapKey(100), 0), 0);
    // 12.5 has an exact binary form, so the round trip can be compared without a tolerance.
    EXPECT_EQ(store.GetFloat(PrefKeys::BestTimeAtMapKey(1), 9999.0f), 12.5f);
    EXPECT_EQ(store.GetFloat(PrefKeys::BestTimeAtMapKey(10), 9999.0f), 9999.0f);
}

}  // namespace
}  // namespace qv
