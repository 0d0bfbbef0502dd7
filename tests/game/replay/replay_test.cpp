// Watching the ride just finished, in the real game: "watch replay" on the victory screen builds the map
// again, the bike and rider and the map's pieces are where the ride had them at each moment (a lift
// carrying the bike, a plank gone after it), and the way back returns to the victory screen as it was, the
// replay's map gone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/home_game_fixture.h"
#include "game/maps/map_manager.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/replay_director.h"
#include "game/replay/ride_poses.h"
#include "game/replay/ride_recorder.h"
#include "game/screens/ride_intro.h"
#include "game/screens/winner_panel.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

// Rides map 9 on autopilot while noting where the bike and each map body are, then watches the
// replay and compares it with those notes. The ride loop files positions under the recorder's
// clock in whole milliseconds, and the replay loop looks them up under the director's clock turned
// into the same kind of key, so 1.25 s is 1250 in both. Bodies are told apart by segment and index
// within the segment, so both maps must list their bodies in the same order. The sets of moved and
// vanished bodies, filled during the ride, decide which pieces the replay is checked on.
int Key(float seconds) {
    return static_cast<int>(std::lround(seconds * 1000.0f));
}

using ReplayTest = HomeGameFixture;

TEST_F(ReplayTest, TheVictoryScreenReplaysTheRideJustFinishedWhereItWentAndComesBack) {
    StartGame();
    ASSERT_TRUE(game->UntilUncovered());
    // Map 9: a lift that carries the bike up and a plank that drops away, pieces for the replay to show.
    GameplayManager& gameplay = *GameplayManager::Instance();
    gameplay.DestroyMap();
    game->Frame();
    gameplay.LoadMapAt(9);
    Scene& home = game->home();
    RideRecorder* recorder = RideRecorder::In(home);
    ASSERT_TRUE(recorder);
    bool finished = false;
    // The callback writes to a local by reference, so the subscription is disposed once the ride
    // is over.
    auto stop = RxManager::stopTime.Subscribe([&] { finished = true; });
    struct Seen {
        Vec2 at;
        bool shown = false;
    };
    std::map<int, Vec2> frames;                                 // the frame, by the recorder's clock
    std::map<std::pair<int, int>, std::map<int, Seen>> pieces;  // by (segment, index), then clock
    std::set<std::pair<int, int>> moved, vanished;
    {
        auto* rider = dynamic_cast<PlayerManager*>(gameplay.player.Get());
        ASSERT_TRUE(rider);
        ScriptedRide ride(game->engine(), *rider, InputScript{});
        MapRide::Pilot pilot = MapRide::AutopilotPilot();
        // At most 4800 frames: a ride that never finishes ends here and fails the check on
        // finished below instead of hanging.
        for (int i = 0; i < 40 * 120 && !finished; ++i) {
            pilot(ride);
            ride.Frame();
            // Frames outside the recording have no moment on the replay's clock to be compared
            // with.
            if (!recorder->recording()) continue;
            const int key = Key(recorder->clock());
            frames[key] = rider->moto->position();
            for (int segment : ride_poses::Segments(*gameplay.map())) {
                const auto bodies = ride_poses::SegmentBodies(*gameplay.map(), segment);
                for (size_t b = 0; b < bodies.size(); ++b) {
                    const Vec3 p = bodies[b]->object().position();
                    auto& track = pieces[{segment, static_cast<int>(b)}];
                    const Seen now{{p.x, p.y}, bodies[b]->object().activeInHierarchy()};
                    // Distance is taken from the first place noted, not the last, so a slow lift
                    // that gains a little each frame still passes half a unit in the end.
                    if (!track.empty() && (track.begin()->second.at - now.at).Length() > 0.5f)
                        moved.insert({segment, static_cast<int>(b)});
                    // The last entry is still the previous frame's, so this test for
                    // shown-then-hidden has to come before the current state is stored.
                    if (!track.empty() && track.rbegin()->second.shown && !now.shown)
                        vanished.insert({segment, static_cast<int>(b)});
                    track[key] = now;
                }
            }
        }
    }
    stop.Dispose();
    ASSERT_TRUE(finished) << "the autopilot finishes map 9";
    ASSERT_FALSE(moved.empty()) << "something moved on map 9";
    // With no vanished piece the shownWrong count would stay at zero and prove nothing, so the
    // ride must supply one.
    ASSERT_FALSE(vanished.empty()) << "something went away on map 9";
    UIManager& ui = *UIManager::Instance();
    for (int i = 0; i < 40 * 6 && !ui.winnerPanel->object().activeInHierarchy(); ++i) game->Frame();
    ASSERT_TRUE(ui.winnerPanel->object().activeInHierarchy());
    Frames(80);

    ASSERT_TRUE(Click("Panel/Watch")) << "watch replay is on the victory screen";
    ReplayDirector* director = ReplayDirector::In(home);
    ASSERT_TRUE(director && director->watching());
    EXPECT_FALSE(ui.winnerPanel->object().GetComponent<Canvas>()->enabled())
        << "the victory screen steps aside";
    const MapManager* replayMap = home.FindComponent<MapManager>();
    ASSERT_TRUE(replayMap);
    int compared = 0, piecesCompared = 0, shownWrong = 0;
    float worstRider = 0.0f, worstPiece = 0.0f;
    while (!director->done()) {
        game->Frame();
        // At the moments the ride was sampled; in between, the replay blends its samples.
        const int key = Key(director->clock());
        // Only multiples of 50 ms are compared: key 1250 counts and 1275 is skipped, as is a clock
        // past the end of the ride.
        if (key % 50 != 0 || director->clock() > director->ride().duration()) continue;
        if (auto at = frames.find(key); at != frames.end()) {
            const Vec3 p = director->rider()->part(0)->position();
            // Keeping the largest distance lets one bad moment fail the test, where an average
            // could hide it.
            worstRider = std::max(worstRider, (Vec2{p.x, p.y} - at->second).Length());
            ++compared;
        }
        for (const auto& id : moved) {
            const Rigidbody* body = ride_poses::SegmentBodies(*replayMap, id.first)[id.second];
            const auto at = pieces[id].find(key);
            // A piece hidden during the ride has no position worth matching, so only moments when
            // it was shown count.
            if (at == pieces[id].end() || !at->second.shown) continue;
            const Vec3 p = body->object().position();
            worstPiece = std::max(worstPiece, (Vec2{p.x, p.y} - at->second.at).Length());
            ++piecesCompared;
        }
        for (const auto& id : vanished) {
            const Rigidbody* body = ride_poses::SegmentBodies(*replayMap, id.first)[id.second];
            const auto at = pieces[id].find(key);
            // Counts both errors: a piece still there after it went, and one gone too early.
            if (at != pieces[id].end() && at->second.shown != body->object().activeInHierarchy())
                ++shownWrong;
        }
    }
    // Without a minimum, keys that never matched would leave worstRider at 0 and the test would
    // pass having compared nothing.
    EXPECT_GT(compared, 100);
    EXPECT_LT(worstRider, 0.05f) << "the replay's bike is where the ride's bike was";
    EXPECT_GT(piecesCompared, 25);
    EXPECT_LT(worstPiece, 0.05f) << "and what moved is where it was";
    EXPECT_EQ(shownWrong, 0) << "and what went away is gone when it went";

    ASSERT_TRUE(Click("Replay Screen/Back"));
    EXPECT_FALSE(director->watching());
    // The canvas was switched off while the panel's object stayed, so the return is checked on the
    // canvas too.
    EXPECT_TRUE(ui.winnerPanel->object().GetComponent<Canvas>()->enabled()) << "back on the victory screen";
    Frames(2);
    EXPECT_FALSE(home.FindComponent<MapManager>()) << "the replay's map is gone";
    EXPECT_TRUE(FindButton(PressableButtons(game->engine()), "Panel/Next"))
        << "and the game goes on from there";
}

}  // namespace
}  // namespace qv
