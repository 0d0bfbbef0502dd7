// Counters and totals of the saved state at the top of the integers: the game starts, counts stay put and
// the star total of map selection stays the largest integer instead of wrapping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "scenarios/map_ride.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(HostileSavedCounts, CountsAndTotalsSaturateAtTheLargestInteger) {
    constexpr int MOST = std::numeric_limits<int>::max();
    const fs::path profile = fs::temp_directory_path() / ("qv-hostile-counts-" + std::to_string(getpid()));
    fs::remove_all(profile);
    {
        PreferenceStore store(profile.string());
        store.SetInt(PrefKeys::START_GAME_COUNT, MOST);
        store.SetInt(PrefKeys::StarAtMapKey(1), MOST);
        store.SetInt(PrefKeys::StarAtMapKey(2), MOST);
        ASSERT_TRUE(store.Save());
    }
    Log::SetStderr(false);
    {
        MapRideOptions options;
        options.map = 1;
        options.profileDir = profile.string();
        MapRide ride(options);
        std::string error;
        ASSERT_TRUE(ride.Start(error)) << error;
        GameplayManager* gameplay = GameplayManager::Instance();
        ASSERT_NE(gameplay, nullptr);
        EXPECT_EQ(gameplay->StartGameCount(), MOST);
        EXPECT_EQ(gameplay->TongSoSao(), MOST);
    }
    Log::SetStderr(true);
    EXPECT_EQ(PreferenceStore(profile.string()).GetInt(PrefKeys::START_GAME_COUNT), MOST);
    fs::remove_all(profile);
}

}  // namespace
}  // namespace qv
