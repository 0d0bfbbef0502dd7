#include "game/services/ads_manager.h"

#include "game/ride_fixture.h"
#include "game/services/reward_reel.h"

namespace qv {
namespace {

class AdsTest : public RideFixture {
  protected:
    void SetUp() override {
        // Added before the home scene and the first frame, so the manager finds a service when it
        // starts and asks for its first video.
        video = engine->AddSystem(std::make_unique<ReadyVideo>());
        BuildHome();
        engine->RunFrames(1);
        ads = AdsManager::Instance();
    }
    ReadyVideo* video = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsTest, FailedLoadsRetryWithDoublingPausesUpToSixtyFourSeconds) {
    ASSERT_EQ(video->loadTimes.size(), 1u) << "the first video is asked for at start";
    std::vector<double> pauses;
    for (int i = 0; i < 7; ++i) {
        double asked = engine->time().time;
        video->listener->OnRewardedAdLoadFailed("NO_FILL");
        // Counted after the failure is reported, so the loop waits for a load made by a later
        // frame.
        size_t loads = video->loadTimes.size();
        while (video->loadTimes.size() == loads) engine->RunFrames(1);
        pauses.push_back(video->loadTimes.back() - asked);
    }
    // The pause doubles from 2 s and stops growing at 64 s: the seventh failure waits 64 s again,
    // not 128.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(pauses[i], expected[i], 0.03) << i;
    video->listener->OnRewardedAdLoaded();
    EXPECT_EQ(ads->rewardedRetryAttempt(), 0);
    EXPECT_TRUE(Logged("Rewarded ad failed to load with error code: NO_FILL"));
}

TEST_F(AdsTest, OnlyTheLatestRequestIsRewardedAndAClosedVideoLoadsTheNext) {
    std::vector<std::string> ran;
    ads->ShowRewardedAd([&] { ran.push_back("first"); });
    // Taken after the request, so the check below counts only the load that closing causes.
    const size_t loads = video->loadTimes.size();
    video->Close();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(video->loadTimes.size(), loads + 1);
    ads->ShowRewardedAd([&] { ran.push_back("second"); });
    video->Watch();
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(AdsTest, WithoutAVideoServiceNothingIsEverReady) {
    // The old engine goes before the run's state is reset and the new one is made, so two engines
    // never exist together.
    engine.reset();
    ResetRun();
    engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<NoRewardedVideo>());
    home = &engine->CreateScene("Home", true);
    AdsManager* plain = home->CreateObject("Ads")->AddComponent<AdsManager>();
    engine->RunFrames(1);
    bool ran = false;
    plain->ShowRewardedAd([&] { ran = true; });
    EXPECT_FALSE(plain->IsRewardedAdReady());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Logged("no video"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(AdsTest, AReelWhoseMapDoesNotLoadIsAFailedLoad) {
    engine.reset();
    ResetRun();
    engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<Resources>((root / "data").string()));
    engine->AddSystem(std::make_unique<RewardReel>(*engine, RewardReelOptions{}));
    home = &engine->CreateScene("Home", true);
    // The fixture's data has "Map/Map 2" but no segment for it.
    home->CreateObject("Ads")->AddComponent<AdsManager>();
    engine->RunFrames(10);
    EXPECT_TRUE(Logged("Rewarded ad failed to load with error code: REEL_MAP_LOAD_FAILED"));
}

}  // namespace
}  // namespace qv
