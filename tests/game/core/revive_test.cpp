// Crashing on the real maps and going on: the whole game headless from the real Home scene with the real
// rider, a crash ridden from an inputs script, the game-over screen's free revive pressed where the player
// sees it, and the autopilot riding on from where the new rider was put.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/maps/checkpoint_control.h"
#include "game/maps/end_point_script.h"
#include "game/maps/map_manager.h"
#include "game/screens/game_over_panel.h"
#include "scenarios/map_ride.h"
#include "scenarios/scripted_ride.h"

namespace qv {
namespace {

// Long enough for the player to read the game-over screen, and for a wreck to come to rest or slide on.
constexpr int GAME_OVER_FRAMES = 80;
// The autopilot reaches the next checkpoint of these maps well within this.
constexpr double RIDE_ON_SECONDS = 40.0;

// Put on a checkpoint or the finish by the test: counts the parts tagged "Player" that enter its area, the
// way the checkpoint or the finish itself would see them.
class PlayerEntries : public Component {
  public:
    int count = 0;
    void OnTriggerEnter(Collider& other) override { count += other.object().tag() == "Player"; }
};

struct RideOn {
    bool crashed = false;
    bool finished = false;
    int checkpoint = 0;     // checkpoints passed when the ride on ended
    float distance = 0.0f;  // m the new bike moved to the right
    double seconds = 0.0;
};

class ReviveTest : public ::testing::Test {
  protected:
    ReviveTest() { Log::SetStderr(false); }
    ~ReviveTest() override {
        ride_.reset();
        Log::SetStderr(true);
    }

    GameplayManager& gameplay() { return *GameplayManager::Instance(); }
    GameOverPanel* gameOver() { return UIManager::Instance()->gameOverPanel.Get(); }
    static bool Shown(Component* c) { return c && c->object().activeInHierarchy(); }

    // Starts map `map` and rides `inputs` until the crash; keeps where a rider revived then should start:
    // the spawn point of the last checkpoint the rider passed itself, or the map's start.
    void CrashOn(int map, const std::string& inputs) {
        MapRideOptions options;
        options.map = map;
        ride_ = std::make_unique<MapRide>(options);
        std::string error;
        ASSERT_TRUE(ride_->Start(error)) << error;
        spawn_ = gameplay().map()->StartPosition();
        Disposable passed = RxManager::saveCheckpoint.Subscribe([this](CheckpointControl* c) {
            if (c) spawn_ = c->SpawnPosition();
        });
        const auto script = InputScript::Parse(inputs, "crash", &error);
        ASSERT_TRUE(script) << error;
        crash_ = ride_->Ride(*script);
        passed.Dispose();
        ASSERT_EQ(crash_.crashes, 1) << "the inputs no longer crash on map " << map;
        wreck_ = ride_->rider();
    }

    // Game frames on the game-over screen.
    void Wait(int frames) { ride_->engine().RunFrames(frames); }

    // The free revive, tapped at its place on the screen as the player does it.
    void PressRevive() {
        GameOverPanel* over = gameOver();
        ASSERT_TRUE(Shown(over)) << "the crash opens the game-over screen";
        Button* revive = over->buttonRevive.Get();
        ASSERT_TRUE(Shown(revive)) << "the first crash offers the free revive";
        UiSystem* ui = ride_->engine().GetSystem<UiSystem>();
        ASSERT_NE(ui, nullptr);
        const Vec2 at = revive->object().GetComponent<Rect>()->ScreenBox().center();
        ASSERT_EQ(ui->HandlerAt(at), revive) << "nothing covers the button";
        ui->OnPointerDown(0, at);
        ui->OnPointerUp(0, at);
    }

    // The autopilot rides the rider in play until it passes one more checkpoint than `from`, finishes,
    // crashes, or RIDE_ON_SECONDS have gone by.
    RideOn RideOnFrom(int from) {
        RideOn out;
        PlayerManager* rider = ride_->rider();
        if (!rider) return out;
        int finishes = 0;
        Disposable stop = RxManager::stopTime.Subscribe([&] { ++finishes; });
        ScriptedRide ride(ride_->engine(), *rider, InputScript{});
        MapRide::Pilot pilot = MapRide::AutopilotPilot();
        // The new bike is put at its place by the first frame.
        pilot(ride);
        ride.Frame();
        const float startX = rider->moto->position().x;
        while (ride.rideSeconds() < RIDE_ON_SECONDS && !out.crashed && finishes == 0 &&
               gameplay().GetCheckPointIndex() <= from) {
            pilot(ride);
            ride.Frame();
            out.crashed = ride.stats().crashes > 0;
            if (Rigidbody* frame = rider->moto.Get()) out.distance = frame->position().x - startX;
        }
        stop.Dispose();
        out.finished = finishes > 0;
        out.checkpoint = gameplay().GetCheckPointIndex();
        out.seconds = ride.rideSeconds();
        return out;
    }

    // The checkpoint ahead of the rider after `passed` checkpoints: it stands in segment `passed`.
    CheckpointControl* CheckpointAfter(int passed) {
        Object* segment = gameplay().map()->Segment(passed);
        return segment ? segment->GetComponentInChildren<CheckpointControl>(true) : nullptr;
    }

    std::unique_ptr<MapRide> ride_;
    MapRideResult crash_;
    PlayerManager* wreck_ = nullptr;
    Vec3 spawn_;
};

struct ReviveCase {
    const char* name;
    int map;
    const char* inputs;
    int checkpoint;      // checkpoints passed at the crash
    bool wreckSlidesOn;  // the wreck slides into the next checkpoint while the game-over screen is up
};
void PrintTo(const ReviveCase& c, std::ostream* os) {
    *os << c.name;
}

class ReviveOnRealMapsTest : public ReviveTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveOnRealMapsTest, TheRevivedRiderStartsAtItsOwnLastCheckpointAndRidesOn) {
    const ReviveCase& c = GetParam();
    CrashOn(c.map, c.inputs);
    if (HasFatalFailure()) return;
    ASSERT_EQ(crash_.checkpoints, c.checkpoint) << "the inputs crash elsewhere now";

    CheckpointControl* ahead = CheckpointAfter(c.checkpoint);
    ASSERT_NE(ahead, nullptr);
    PlayerEntries* entries = ahead->object().AddComponent<PlayerEntries>();
    Wait(GAME_OVER_FRAMES);
    if (c.wreckSlidesOn) {
        ASSERT_GT(entries->count, 0) << "the wreck no longer reaches the next checkpoint";
    }
    EXPECT_EQ(gameplay().GetCheckPointIndex(), c.checkpoint) << "the wreck moved the checkpoint";

    PressRevive();
    if (HasFatalFailure()) return;
    PlayerManager* rider = ride_->rider();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider, wreck_);
    EXPECT_FALSE(Shown(gameOver()));
    EXPECT_EQ(gameplay().GetCheckPointIndex(), c.checkpoint);
    EXPECT_NEAR(rider->object().position().x, spawn_.x, 0.01f)
        << "at the checkpoint the rider itself reached";
    // Put down on the ground below the checkpoint's point, not left hanging above it.
    EXPECT_LE(rider->object().position().y, spawn_.y + 0.01f);
    EXPECT_GT(rider->object().position().y, spawn_.y - 1.5f);

    const RideOn on = RideOnFrom(c.checkpoint);
    EXPECT_FALSE(on.crashed) << "the revived rider crashed " << on.seconds << " s after the revive, "
                             << on.distance << " m on";
    EXPECT_TRUE(on.finished || on.checkpoint == c.checkpoint + 1)
        << "rode " << on.distance << " m in " << on.seconds << " s without reaching the next checkpoint";
    EXPECT_GT(on.distance, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, ReviveOnRealMapsTest,
    ::testing::Values(
        ReviveCase{"Map3AtTheStart", 3, "0.0 gas press\n0.0 lean_back press\n", 0, false},
        ReviveCase{"Map3WreckSlidesIntoCheckpoint2", 3, "0.0 gas press\n17.6 lean_forward press\n", 1, true},
        ReviveCase{"Map4BeforeTheFirstCheckpoint", 4, "0.0 gas press\n3.0 lean_back press\n", 0, false},
        ReviveCase{"Map4WreckSlidesIntoCheckpoint2", 4, "0.0 gas press\n14.45 lean_forward press\n", 1,
                   true}),
    [](const ::testing::TestParamInfo<ReviveCase>& info) { return std::string(info.param.name); });

// Map 2 ridden as its inputs file does, but nose-down over the last bumps: the bike crashes short of the
// finish and the wreck is thrown across the line.
TEST_F(ReviveTest, AWreckThrownOverTheFinishDoesNotWinTheMap) {
    CrashOn(2, "0.0 gas press\n12.5 gas release\n14.0 gas press\n22.2 lean_forward press\n");
    if (HasFatalFailure()) return;
    int finishes = 0, wins = 0;
    Disposable stop = RxManager::stopTime.Subscribe([&] { ++finishes; });
    Disposable win = RxManager::playerWin.Subscribe([&] { ++wins; });
    EndPointScript* finish = ride_->engine().FindScene("Home")->FindComponent<EndPointScript>();
    ASSERT_NE(finish, nullptr);
    PlayerEntries* entries = finish->object().AddComponent<PlayerEntries>();
    Wait(GAME_OVER_FRAMES);
    ASSERT_GT(entries->count, 0) << "the wreck no longer reaches the finish";
    stop.Dispose();
    win.Dispose();

    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(UIManager::Instance()->isWin);
    EXPECT_EQ(gameplay().GetStar(2), 0);
    EXPECT_EQ(gameplay().GetBestTime(2), 9999.0f);
    EXPECT_TRUE(Shown(gameOver()));

    // The finish is still there for the revived rider.
    PressRevive();
    if (HasFatalFailure()) return;
    const RideOn on = RideOnFrom(crash_.checkpoints);
    EXPECT_FALSE(on.crashed);
    EXPECT_TRUE(on.finished) << on.distance << " m in " << on.seconds << " s";
}

// Skipping the map from the game-over screen (the skip video's reward) puts a fresh rider on the next map
// while the wreck still lies on the last one.
TEST_F(ReviveTest, TheRiderOfASkippedMapIsNotKilledByTheWreckLeftBehind) {
    CrashOn(1, "0.0 gas press\n0.0 lean_back press\n");
    if (HasFatalFailure()) return;
    Wait(GAME_OVER_FRAMES / 2);
    gameplay().NextMap();
    ASSERT_EQ(gameplay().IsPlayingMap(), 2);
    ASSERT_NE(ride_->rider(), wreck_);
    const RideOn on = RideOnFrom(0);
    EXPECT_FALSE(on.crashed) << on.seconds << " s into map 2";
    EXPECT_EQ(on.checkpoint, 1) << on.distance << " m in " << on.seconds << " s";
}

}  // namespace
}  // namespace qv
