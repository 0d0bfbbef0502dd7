// Rewarded videos as the desktop plays them: the reward reel in the real Home scene, headless, through the
// gameplay manager's request as every video button makes it.
#include "game/services/reward_reel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/home_game_fixture.h"
#include "game/maps/back_ground_manager.h"
#include "game/screens/reward_reel_screen.h"
#include "game/screens/ride_intro.h"
#include "game/services/ads_manager.h"
#include "game/services/reel_ride.h"

namespace qv {
namespace {

constexpr const char* REEL_SECONDS = "2";

class RewardReelTest : public HomeGameFixture {
  protected:
    ~RewardReelTest() override {
        game.reset();
        ::unsetenv("QV_REEL_SECONDS");
        ::unsetenv("QV_VIDEO_SIMULATE");
        Log::RemoveSink(sink);
    }

    void Start(const char* simulate = nullptr, const char* seconds = REEL_SECONDS) {
        sink = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        ::setenv("QV_REEL_SECONDS", seconds, 1);
        if (simulate) ::setenv("QV_VIDEO_SIMULATE", simulate, 1);
        StartGame();
        if (HasFatalFailure()) return;
        ads = AdsManager::Instance();
        reel = game->home().FindComponent<RewardReelScreen>(true);
        ASSERT_TRUE(ads && reel);
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    void Ask() {
        GameplayManager::Instance()->ShowVideoReward([this] { ++paid; }, GameplayManager::RewardFor::AddCoin);
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    bool Ready() const { return ads->IsRewardedAdReady(); }

    AdsManager* ads = nullptr;
    RewardReelScreen* reel = nullptr;
    int paid = 0;
    int sink = -1;
    std::vector<std::string> lines;
};

TEST_F(RewardReelTest, AReelWatchedToItsEndPaysOnceWithTheGameFrozenAndTheMusicDucked) {
    Start();
    ASSERT_TRUE(game->UntilRiding()) << "asked for in the ride, once its countdown has let time run";
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 5)) << "the first reel is built in the background";
    Engine& engine = game->engine();
    const float scaleBefore = engine.time().timeScale;
    Ask();
    ASSERT_TRUE(reel->playing());
    EXPECT_FALSE(Ready()) << "one reel at a time";
    const double frozenAt = engine.time().time;
    Run(1.0);
    EXPECT_TRUE(reel->playing());
    EXPECT_EQ(engine.time().time, frozenAt) << "game time stands still under the reel";
    if (auto* audio = engine.GetSystem<AudioSystem>()) {
        EXPECT_EQ(audio->mixer().currentSnapshot(), "Reel");
    }
    EXPECT_EQ(paid, 0) << "nothing is paid before the end";
    ASSERT_TRUE(RunUntil([&] { return !reel->playing(); }, 2));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(engine.time().timeScale, scaleBefore);
    EXPECT_TRUE(Logged("Rewarded ad received reward"));
    // A second reward report for the same showing pays nothing more.
    ads->OnRewardedAdReceivedReward();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(RunUntil([&] { return Ready(); }, 5)) << "the next reel is built after the last one";
}

TEST_F(RewardReelTest, TheReelIsARideOfAMapAheadByTheAutopilotThatNeverReachesTheGameBehindIt) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 5));
    auto* service = game->engine().GetSystem<RewardReel>();
    ASSERT_TRUE(service && service->ride());
    EXPECT_GT(service->ride()->map(), game->gameplay().Map()) << "a map the player has not reached";
    // What the ride does goes out on its own hub: the game's listeners hear none of it.
    int heard = 0;
    std::vector<Disposable> listening;
    for (Subject<bool>* channel : {&RxManager::startMove, &RxManager::resetTime, &RxManager::playerDie,
                                   &RxManager::triggerTrap, &RxManager::stopTime})
        listening.push_back(channel->Subscribe([&] { ++heard; }));
    listening.push_back(RxManager::saveCheckpoint.Subscribe([&] { ++heard; }));
    const int sceneryBefore = BackGroundManager::Instance()->currentBackGroundId();
    const int money = game->gameplay().Money();
    Ask();
    ASSERT_TRUE(reel->playing());
    ReelRide* ride = service->ride();
    ASSERT_TRUE(ride);
    EXPECT_EQ(reel->view->ride(), ride) << "the screen shows the ride";
    Run(1.5);
    EXPECT_GT(ride->rideSeconds(), 1.4) << "the ride runs while the game is frozen";
    EXPECT_GT(ride->distance(), 3.0f) << "the autopilot rides on";
    // Behind it the map's own scenery, kept by a manager of the ride's world around the ride's camera.
    BackGroundManager* scenery = ride->background();
    ASSERT_TRUE(scenery) << "the reel shows the map's background";
    EXPECT_NE(scenery, BackGroundManager::Instance()) << "not the game's";
    EXPECT_EQ(&scenery->engine(), &ride->world());
    ASSERT_TRUE(scenery->currentBg());
    EXPECT_NEAR(scenery->object().position().x, ride->camera().object().position().x, 1e-3);
    EXPECT_EQ(BackGroundManager::Instance()->currentBackGroundId(), sceneryBefore)
        << "the game's background stays as it was";
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(game->gameplay().Money(), money);
    ASSERT_TRUE(RunUntil([&] { return !reel->playing(); }, 2));
    EXPECT_EQ(reel->view->ride(), nullptr);
    EXPECT_EQ(paid, 1);
    for (Disposable& d : listening) d.Dispose();
}

// The pause menu opens over a ride's opening card, and its skip asks for a reel: the card and the countdown
// wait for the player to come back, the game stays still under the reel, and the ride gets the time it
// wants back whether the reel is closed (the pause menu again) or watched (the next map, its own card).
TEST_F(RewardReelTest, AReelOverTheOpeningCardKeepsTheGameStillAndGivesTheRideItsTimeBack) {
    Start(nullptr, "8");  // longer than the card and the countdown
    Engine& engine = game->engine();
    RideIntro* intro = game->home().FindComponent<RideIntro>(true);
    ASSERT_TRUE(intro);
    auto skipOverTheCard = [&](int map) {
        ASSERT_TRUE(
            RunUntil([&] { return intro->running() && intro->card && intro->card->activeInHierarchy(); }, 3))
            << "map " << map << " opens with its card";
        ASSERT_TRUE(Click("Gameplay Screen/Pause"));
        ASSERT_TRUE(game->screens().pausePanel->object().activeInHierarchy());
        ASSERT_TRUE(RunUntil([&] { return Ready(); }, 5));
        Run(7.0);  // longer than the card and the countdown
        EXPECT_TRUE(intro->card->activeInHierarchy()) << "the card waits behind the pause menu";
        EXPECT_EQ(engine.time().timeScale, 0.0f);
        ASSERT_TRUE(Click("Pause Screen/Panel/Skip"));
        ASSERT_TRUE(reel->playing());
    };

    skipOverTheCard(1);
    const double frozenAt = engine.time().time;
    Run(7.0);
    EXPECT_EQ(engine.time().time, frozenAt) << "game time stands still under the reel";
    ASSERT_TRUE(Click("Reel Screen/Close"));
    ASSERT_FALSE(reel->playing());
    EXPECT_EQ(game->gameplay().IsPlayingMap(), 1) << "a reel closed early skips nothing";
    EXPECT_TRUE(game->screens().pausePanel->object().activeInHierarchy());
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "still paused";
    ASSERT_TRUE(Click("Pause Screen/Panel/Resume"));
    EXPECT_TRUE(intro->running()) << "the card and the countdown come back before the ride";
    ASSERT_TRUE(game->UntilRiding());
    const double ridingAt = engine.time().time;
    Run(0.5);
    EXPECT_GT(engine.time().time, ridingAt + 0.4) << "the ride runs after GO";

    // Skipped by a reel watched to its end: the next map, whose card gives way to the ride as ever.
    ASSERT_TRUE(Click("Gameplay Screen/Pause"));
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 5));
    ASSERT_TRUE(Click("Pause Screen/Panel/Skip"));
    ASSERT_TRUE(RunUntil([&] { return game->gameplay().IsPlayingMap() == 2; }, 10));
    skipOverTheCard(2);
    ASSERT_TRUE(RunUntil([&] { return game->gameplay().IsPlayingMap() == 3; }, 10)) << "watched: skipped";
    ASSERT_TRUE(game->UntilRiding()) << "the next map's card and countdown end in a ride";
    const double nextAt = engine.time().time;
    Run(0.5);
    EXPECT_GT(engine.time().time, nextAt + 0.4);
    EXPECT_FALSE(game->screens().pausePanel->object().activeInHierarchy());
}

TEST_F(RewardReelTest, AReelClosedEarlyPaysNothingAndTheNextIsBuilt) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 5));
    Ask();
    Run(0.5);
    ASSERT_TRUE(reel->playing());
    reel->buttonClose->Click();
    EXPECT_FALSE(reel->playing());
    Run(3.0);  // past where the reel would have ended
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Logged("Rewarded ad dismissed"));
    EXPECT_TRUE(RunUntil([&] { return Ready(); }, 5));
}

TEST_F(RewardReelTest, FailedLoadsAreRetriedOnRealTimeWhileTheGameIsFrozen) {
    Start("load-fails");
    game->engine().time().timeScale = 0.0f;
    Run(7.0);  // the pauses after the first two failures are 2 and 4 s
    EXPECT_GE(ads->rewardedRetryAttempt(), 3);
    EXPECT_TRUE(Logged("Rewarded ad failed to load with error code: SIMULATED_LOAD_FAILURE"));
    Ask();
    EXPECT_FALSE(reel->playing());
    EXPECT_EQ(paid, 0);
}

TEST_F(RewardReelTest, AReelThatCannotBeShownOrIsNeverReadyPaysNothing) {
    Start("show-fails");
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 5));
    Ask();
    Run(0.5);
    EXPECT_FALSE(reel->playing());
    EXPECT_TRUE(Logged("Rewarded ad failed to display with error code: SIMULATED_DISPLAY_FAILURE"));
    EXPECT_TRUE(RunUntil([&] { return Ready(); }, 5)) << "a failed showing loads the next at once";
    EXPECT_EQ(paid, 0);

    game.reset();
    ::unsetenv("QV_VIDEO_SIMULATE");
    Log::RemoveSink(sink);
    Start("never-ready");
    std::vector<std::string> notices;
    auto listening = RxManager::ActionNotice.Subscribe([&](const std::string& n) { notices.push_back(n); });
    Run(3.0);
    EXPECT_FALSE(Ready());
    Ask();
    EXPECT_EQ(notices, std::vector<std::string>{"Video Ads are unvailable at the moment"});
    listening.Dispose();
}

}  // namespace
}  // namespace qv
