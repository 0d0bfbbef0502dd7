// A finish saves its stars and its best time in one commit: a game killed in between keeps both or neither.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/rx_manager.h"
#include "scenarios/map_ride.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// How many of the map's keys are on disk now, read as a second process would.
int SavedKeysOfMap1(const fs::path& profile) {
    sqlite3* db = nullptr;
    const std::string file = (profile / PreferenceStore::FILE_NAME).string();
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(
                db, "SELECT COUNT(*) FROM prefs WHERE key IN ('Star At Map1', 'Best Time At Map1')", -1, &s,
                nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            count = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return count;
}

TEST(FinishTransaction, StarsAndBestTimeOfAFinishAreOneCommit) {
    const fs::path profile = fs::temp_directory_path() / ("qv-finish-" + std::to_string(getpid()));
    fs::remove_all(profile);
    Log::SetStderr(false);
    int onDiskAtBestTime = -1;
    bool bestTimeShown = false;
    {
        MapRideOptions options;
        options.map = 1;
        options.profileDir = profile.string();
        MapRide ride(options);
        std::string error;
        ASSERT_TRUE(ride.Start(error)) << error;
        // Published once both are stored in memory, in the middle of the finish: nothing of it may be on
        // disk yet.
        auto watch = RxManager::showBestTimeAtMap.Subscribe([&] {
            bestTimeShown = true;
            onDiskAtBestTime = SavedKeysOfMap1(profile);
        });
        MapRideResult result = ride.Ride({}, MapRide::AutopilotPilot());
        watch.Dispose();
        ASSERT_TRUE(result.finished);
        EXPECT_TRUE(bestTimeShown);
        EXPECT_EQ(onDiskAtBestTime, 0);
        EXPECT_EQ(SavedKeysOfMap1(profile), 2);
    }
    Log::SetStderr(true);
    fs::remove_all(profile);
}

}  // namespace
}  // namespace qv
