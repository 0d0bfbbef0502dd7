// The ghost of the best run, in the real game: a finished ride of map 1 is saved as its best run in the
// profile, and the next ride of map 1 has a translucent bike and rider riding it again where the first
// ride went, that the pause settings switch off. A slower ride keeps the best; a damaged file is refused
// by name and the ride goes on without a ghost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene.h"
#include "game/bike/player_manager.h"
#include "game/core/rx_manager.h"
#include "game/replay/ghost_player.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/ride_recorder.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Each test gets a profile folder of its own, named by process and test, so runs side by side
// cannot read or overwrite each other's best run. The folder is cleared before and after.
class GhostTest : public ::testing::Test {
  protected:
    fs::path profile =
        fs::temp_directory_path() / ("quorvane-ghost-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from profile, so it has to be declared after it: members are initialised in the order
    // of declaration.
    fs::path bestRun = profile / "ghosts" / "map1.qvride";

    GhostTest() {
        Log::SetStderr(false);
        fs::remove_all(profile);
    }
    ~GhostTest() override {
        fs::remove_all(profile);
        Log::SetStderr(true);
    }
    MapRideOptions Options() const {
        MapRideOptions o;
        o.map = 1;
        o.profileDir = profile.string();
        o.maxSeconds = 60.0;
        return o;
    }
    // The frame's place by the recorder's clock, frame by frame, as the first ride goes.
    using Track = std::map<int, Vec2>;  // by clock in milliseconds
    // Rounded to whole milliseconds because float clocks of two rides may differ in their last
    // digits: 1.2340001 and 1.234 both give 1234.
    static int Key(float seconds) { return static_cast<int>(std::lround(seconds * 1000.0f)); }

    // Lets the autopilot ride while a test looks on; each runs before the autopilot acts in the
    // same call.
    MapRideResult RideWatching(MapRide& ride, const std::function<void(ScriptedRide&)>& each) {
        MapRide::Pilot autopilot = MapRide::AutopilotPilot();
        return ride.Ride({}, [&](ScriptedRide& r) {
            each(r);
            autopilot(r);
        });
    }
};

TEST_F(GhostTest, TheBestRunIsSavedAndRiddenAgainAsATranslucentGhostWhereItWent) {
    Track first;
    {
        // This ride lives in its own block and is gone before the second is made, while the track
        // outside stays for the comparison.
        MapRide ride(Options());
        std::string error;
        ASSERT_TRUE(ride.Start(error)) << error;
        RideRecorder* recorder = RideRecorder::In(*ride.engine().FindScene("Home"));
        ASSERT_TRUE(recorder);
        const MapRideResult r = RideWatching(ride, [&](ScriptedRide& s) {
            // Places are noted only while the recorder runs, so every key is a moment of the
            // recorded ride.
            if (recorder->recording()) first[Key(recorder->clock())] = s.rider().moto->position();
        });
        ASSERT_TRUE(r.finished);
        ASSERT_TRUE(fs::exists(bestRun)) << "the best run is kept in the profile";
        ASSERT_TRUE(recorder->lastRide());
        EXPECT_NEAR(recorder->lastRide()->finishTime, r.time, 1e-4f);
    }
    const auto savedBytes = fs::file_size(bestRun);

    MapRide ride(Options());
    std::string error;
    ASSERT_TRUE(ride.Start(error)) << error;
    Scene& home = *ride.engine().FindScene("Home");
    GhostPlayer* ghosts = GhostPlayer::In(home);
    ASSERT_TRUE(ghosts);
    int compared = 0;
    float worst = 0.0f;
    bool translucent = true, hidden = false, switchedOff = false;
    const MapRideResult second = RideWatching(ride, [&](ScriptedRide&) {
        GhostRider* ghost = ghosts->ghost();
        // Without a ghost nothing is compared; the count checked after the ride keeps that from
        // passing unnoticed.
        if (!ghost || ghost->partCount() == 0) return;
        for (int i = 0; i < ghost->partCount(); ++i)
            translucent = translucent && ghost->part(i)->GetComponent<ShapeRenderer>()->color.a < 0.5f;
        // From the call after the switch-off only the hiding is checked, and the value of the last
        // call counts.
        if (switchedOff) {
            hidden = !ghost->object().activeSelf();
            return;
        }
        // Looks up where the first ride was at the ghost's clock; a moment with no entry is
        // skipped, not guessed at.
        auto at = first.find(Key(ghosts->clock()));
        if (at == first.end()) return;
        const Vec3 p = ghost->part(0)->position();
        // Part 0 is compared with the frame's track, and the largest distance of the whole ride is
        // kept, so one stray moment is enough to fail.
        worst = std::max(worst, (Vec2{p.x, p.y} - at->second).Length());
        // Two hundred comparisons come first, then the ghost is switched off in mid-ride, leaving
        // the rest of the ride to see it gone.
        if (++compared == 200) {
            GhostPlayer::SetEnabled(ride.engine(), false);
            switchedOff = true;
        }
    });
    ASSERT_GT(compared, 100) << "the ghost rode beside the second ride";
    EXPECT_LT(worst, 0.05f) << "the ghost's frame is where the first ride's frame was at the same moment";
    EXPECT_TRUE(translucent);
    EXPECT_TRUE(hidden) << "switched off in the settings, it goes";
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(fs::file_size(bestRun), savedBytes) << "no faster: the best run stays";
}

TEST_F(GhostTest, ADamagedBestRunIsRefusedByNameAndTheRideGoesOnWithoutAGhost) {
    fs::create_directories(bestRun.parent_path());
    {
        std::ofstream out(bestRun, std::ios::binary);
        // The file has the opening letters but only filler behind them. The stream closes with
        // this block, so the bytes are on disk before the ride starts.
        out << "QVRIDE" << std::string(20, '\x01');
    }
    std::vector<std::string> notices;
    // Subscribed before Start so that a notice given while the map loads is caught too.
    auto sub = RxManager::ActionNotice.Subscribe([&](const std::string& t) { notices.push_back(t); });
    MapRide ride(Options());
    std::string error;
    ASSERT_TRUE(ride.Start(error)) << error;
    GhostPlayer* ghosts = GhostPlayer::In(*ride.engine().FindScene("Home"));
    const MapRideResult r = ride.Ride({}, MapRide::AutopilotPilot());
    // The handler writes into the local list, so it is taken off before the list is read and goes
    // away.
    sub.Dispose();
    EXPECT_FALSE(ghosts->ghost());
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.front().find("map1.qvride"), std::string::npos) << notices.front();
    EXPECT_TRUE(r.finished) << "the ride goes on";
    RideRecording saved;
    // Loading the file again proves the replacement: the damaged bytes written above would be
    // refused.
    EXPECT_TRUE(RideRecording::Load(bestRun.string(), saved, error, 1))
        << "the finished ride replaced it: " << error;
}

}  // namespace
}  // namespace qv
