/*
 * Plays through the ride loop with published events in place of the screens' clicks: starting a
 * map, winning, respawning, and the stars, coins, prompts and videos around it. A test builds home
 * or starts a ride through the fixture, acts on RxManager or on the manager itself, then reads
 * back the stored progress, the logged events and the scene. Loads asked for through the loading
 * screen need about half a second of frames before the map can be looked at, while LoadMapAt takes
 * effect within the call. Subjects and tuning values are static, so each subscription is disposed
 * before its local counters go out of scope.
 */
#include "game/core/gameplay_manager.h"

#include <limits>

#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/core/test_clock.h"
#include "game/maps/checkpoint_control.h"
#include "game/maps/map_manager.h"
#include "game/ride_fixture.h"

namespace qv {
namespace {

using GameplayTest = RideFixture;

TEST_F(GameplayTest, FirstStartGoesStraightIntoMapOneOnceTheLoadingScreenCovers) {
    int resets = 0;
    // Subscribed before home is built, so that a timer reset published during the first start is
    // counted too.
    auto counting = RxManager::resetTime.Subscribe([&] { ++resets; });
    BuildHome();
    EXPECT_EQ(gameplay->StartGameCount(), 1);
    engine->RunFrames(2);
    EXPECT_EQ(gameplay->map(), nullptr) << "the map was built before the loading screen covered";
    // Long enough for the loading screen to cover and run its action, which builds the map.
    Run(0.5f);
    counting.Dispose();

    ASSERT_NE(gameplay->map(), nullptr);
    EXPECT_EQ(gameplay->IsPlayingMap(), 1);
    EXPECT_EQ(UIManager::Instance()->mainScreen(), UIManager::MainScreen::Gameplay);
    ASSERT_NE(Rider(), nullptr);
    EXPECT_FLOAT_EQ(Rider()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(Rider()->position().y, 2.0f);
    // The camera jumped to the rider's target (1 m above the root) and follows it.
    EXPECT_NEAR(follow->object().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(follow->object().position().y, 3.0f, 1e-4f);
    EXPECT_EQ(follow->targetCount(), 1u);
    EXPECT_FLOAT_EQ(follow->camera()->orthographicSize, gameplay->camSize);
    EXPECT_GE(resets, 1);
    EXPECT_EQ(BackGroundManager::Instance()->currentBackGroundId(), 2);
    EXPECT_EQ(Events("Lv_"), (std::vector<std::string>{"Lv_1_Start {}"}));
}

// LEVEL_START_HOME is read when the covered screen runs the action, not when it is asked for.
TEST_F(GameplayTest, ReturningPlayersSeeHomeUnlessTheThresholdChangedBeforeTheCover) {
    // The stored map 3 is past the usual threshold of 2, so home shows; with the threshold raised
    // to 5 the same player goes straight into a ride.
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "raised while covering" : "unchanged");
        prefs->SetInt(PrefKeys::MAP, 3);
        prefs->SetInt(PrefKeys::START_GAME_COUNT, 4);
        BuildHome();
        engine->RunFrames(1);
        // One frame has passed: the start is asked for, but the screen has not covered yet.
        if (raised) GameplayManager::LEVEL_START_HOME = 5;
        Run(0.5f);
        // The stored count of 4 goes up by one for this start, whichever screen follows.
        EXPECT_EQ(gameplay->StartGameCount(), 5);
        EXPECT_EQ(gameplay->map() != nullptr, raised);
        EXPECT_EQ(UIManager::Instance()->mainScreen(),
                  raised ? UIManager::MainScreen::Gameplay : UIManager::MainScreen::Home);
        // A fresh run for the second case.
        engine.reset();
        // The old engine is gone by now; prefs and home pointed into it, so both are set anew
        // below before the next pass writes to them.
        ResetRun();
        engine = std::make_unique<Engine>();
        prefs = engine->AddSystem(std::make_unique<PreferenceStore>((root / "profile2").string()));
        prefs->DeleteAll();
        engine->AddSystem(std::make_unique<Resources>((root / "data").string()));
        home = &engine->CreateScene("Home", true);
    }
}

TEST_F(GameplayTest, MapProgressGrowsByOneOnlyFromTheHighestMap) {
    StartGame();
    // Stored progress equals the map about to be played, the one case in which a win moves it: 80
    // becomes 81.
    prefs->SetInt(PrefKeys::MAP, 80);
    gameplay->DestroyMap();
    gameplay->LoadMapAt(80);
    RxManager::playerWin.Publish(true);
    EXPECT_EQ(gameplay->Map(), 81);
    // The victory screen's next button: 80 is below 81 now, so no second step; map 81 does not exist.
    RxManager::nextMap.Publish(true);
    EXPECT_EQ(gameplay->Map(), 81);
    EXPECT_TRUE(Logged("map 81 is unavailable"));
    EXPECT_EQ(gameplay->map(), nullptr);
    EXPECT_EQ(UIManager::Instance()->mainScreen(), UIManager::MainScreen::None)
        << "no ride screen for no map";

    // Replaying an older map never moves progress, whether won or skipped.
    gameplay->LoadMapAt(3);
    RxManager::playerWin.Publish(true);
    EXPECT_EQ(gameplay->Map(), 81);
    RxManager::nextMap.Publish(true);
    EXPECT_EQ(gameplay->Map(), 81);
    EXPECT_EQ(gameplay->IsPlayingMap(), 3) << "map 4 is missing, so map 3 stays the one played";
    auto levels = Events("Lv_");
    // Map 80 at progress 80 logs a Start, while map 3 at progress 81 logs a Reset. Each nextMap
    // logs a Skip for the map being left, and the missing maps 81 and 4 log nothing.
    EXPECT_EQ(levels, (std::vector<std::string>{"Lv_1_Start {}", "Lv_80_Start {}", "Lv_80_Skip {}",
                                                "Lv_3_Reset {}", "Lv_3_Skip {}"}));
}

TEST_F(GameplayTest, RespawnRebuildsTheCurrentSegmentAndPlacesTheRiderAtTheLastCheckpoint) {
    StartGame();
    MapManager* map = gameplay->map();
    ASSERT_TRUE(map->HasSegment(0));
    // Loads the segment the checkpoint leads into, so that there is something to rebuild.
    map->LoadCheckPointIndex(1);
    Object* segment0 = map->object().FindChild("Segment 0");
    Object* segment1 = map->object().FindChild("Segment 1");
    ASSERT_NE(segment1, nullptr);
    auto* checkpoint = segment0->GetComponentInChildren<CheckpointControl>();
    engine->RunFrames(1);  // the checkpoint starts: its spawn point is itself
    RxManager::saveCheckpoint.Publish(checkpoint);
    // The same checkpoint is saved twice, as when a rider rolls back over it; the index must stay
    // at 1 and not move on to 2.
    RxManager::saveCheckpoint.Publish(checkpoint);
    EXPECT_EQ(gameplay->GetCheckPointIndex(), 1);

    int resets = 0;
    auto counting = RxManager::resetTime.Subscribe([&] { ++resets; });
    RxManager::respawnPlayer.Publish(true);
    EXPECT_EQ(TestRider::destroyed, 1);
    // The old pointer is read before another frame runs; a destroyed object is marked at once and
    // can still be asked here.
    EXPECT_TRUE(segment1->isDestroyed()) << "segment 1 was not rebuilt";
    EXPECT_FALSE(segment0->isDestroyed()) << "segments behind the rider stay as they are";
    // The lookup by name must find the new segment and not the destroyed one of the same name.
    Object* rebuilt = map->object().FindChild("Segment 1");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->isDestroyed());
    engine->RunFrames(1);
    Object* rider = Rider();
    ASSERT_NE(rider, nullptr);
    // The checkpoint's own spot; a restart from the beginning would put the rider at x 3.
    EXPECT_FLOAT_EQ(rider->position().x, 45.0f);
    EXPECT_FLOAT_EQ(rider->position().y, 1.0f);
    EXPECT_EQ(resets, 0) << "a respawn at a checkpoint keeps the ride timer running";
    counting.Dispose();
}

TEST_F(GameplayTest, RespawnBeforeAnyCheckpointRestartsAtTheStartAndTheTimer) {
    StartGame();
    Object* segment0 = gameplay->map()->object().FindChild("Segment 0");
    int resets = 0;
    auto counting = RxManager::resetTime.Subscribe([&] { ++resets; });
    // With no checkpoint saved, the segment to rebuild is the first one, and the ride timer starts
    // over exactly once.
    gameplay->Revive();
    counting.Dispose();
    EXPECT_TRUE(segment0->isDestroyed());
    EXPECT_EQ(resets, 1);
    engine->RunFrames(1);
    ASSERT_NE(Rider(), nullptr);
    EXPECT_FLOAT_EQ(Rider()->position().x, 3.0f);
    EXPECT_EQ(Events("Lv_1_Revive"), (std::vector<std::string>{"Lv_1_Revive {}"}));
}

TEST_F(GameplayTest, PlayAgainRebuildsTheSameMapBehindTheLoadingScreen) {
    StartGame();
    // A Ref turns false when its object goes, where a plain pointer would be left dangling after
    // the frame below.
    Ref<Object> first = gameplay->map()->object().ref();
    RxManager::clickPlayAgain.Publish(true);
    // After one frame the old map is gone and the new one still waits for the cover, so there is
    // no map at all in between.
    engine->RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(gameplay->map(), nullptr);
    Run(0.5f);
    ASSERT_NE(gameplay->map(), nullptr);
    EXPECT_EQ(gameplay->IsPlayingMap(), 1);
    EXPECT_EQ(gameplay->numberDie, 0);
}

TEST_F(GameplayTest, StarsNeverDecreaseAndAddUpAcrossMaps) {
    StartGame();
    EXPECT_EQ(gameplay->TongSoSao(), 0);
    // The stored stars go 2, 2, 3, 3: a worse finish leaves the better result in place.
    for (int star : {2, 1, 3, 0}) RxManager::showStar.Publish(star);
    EXPECT_EQ(gameplay->GetStar(1), 3);
    // The sum is 3 for map 1 plus 2 for map 99; the 3 of map 100 stay out of it, which gives 5.
    gameplay->SetStar(99, 2);
    gameplay->SetStar(100, 3);  // beyond the counted maps
    EXPECT_EQ(gameplay->TongSoSao(), 5);
    EXPECT_EQ(Events("Lv_1_Win").size(), 4u) << "every finish is logged, worse ones too";
}

TEST_F(GameplayTest, StarsByTimeAndTheBestTime) {
    StartGame();
    struct Case {
        float time;
        int stars;
    };
    // Each limit belongs to the lower result: 29.9 s still earns 3 stars, 30 s earns 2, and 60 s
    // earns none.
    for (Case c : {Case{29.9f, 3}, Case{30.0f, 2}, Case{44.99f, 2}, Case{59.99f, 1}, Case{60.0f, 0}})
        EXPECT_EQ(gameplay->map()->StarsFor(c.time), c.stars) << c.time;

    std::vector<int> best;
    auto listening = RxManager::showBestTimeAtMap.Subscribe([&](int m) { best.push_back(m); });
    // The first 50 s sets a record, the second only equals it and is not announced, and 40 s beats
    // it: two announcements, both for map 1.
    RxManager::checkStar.Publish(50.0f);
    RxManager::checkStar.Publish(50.0f);
    RxManager::checkStar.Publish(40.0f);
    listening.Dispose();
    EXPECT_EQ(best, (std::vector<int>{1, 1}));
    EXPECT_FLOAT_EQ(gameplay->GetBestTime(1), 40.0f);
    EXPECT_EQ(gameplay->GetStar(1), 2);
    EXPECT_EQ(UIManager::Instance()->playerTimeText(), "Your Time: 40.00 sec.");
}

TEST_F(GameplayTest, CoinsPublishTheBalanceAndOnlyRealGrants) {
    StartGame();
    std::vector<int> balances, grants;
    auto a = RxManager::updateMoney.Subscribe([&](int v) { balances.push_back(v); });
    auto b = RxManager::addCoin.Subscribe([&](int v) { grants.push_back(v); });
    // The balance is published for each call, even for 0 coins. It goes 0, 7, then 7 - 9 stops at
    // 0; a grant is published for the 7 alone.
    for (int coin : {0, 7, -9}) gameplay->AddCoin(coin);
    EXPECT_EQ(balances, (std::vector<int>{0, 7, 0})) << "the balance never goes below 0";
    EXPECT_EQ(grants, (std::vector<int>{7}));
    // 2147483600 + 200 would pass the largest int by 153, so the sum has to stop there instead of
    // wrapping to a negative balance.
    gameplay->SetMoney(2147483600);
    gameplay->AddCoin(200);
    EXPECT_EQ(gameplay->Money(), std::numeric_limits<int>::max()) << "a full purse stays full";
    gameplay->SetMoney(2);

    std::vector<std::string> notices;
    auto c = RxManager::ActionNotice.Subscribe([&](const std::string& n) { notices.push_back(n); });
    int bought = 0;
    gameplay->UseMoney(3, [&] { ++bought; });
    // A negative price is refused like one that is too high; taking it off the balance would hand
    // out coins.
    gameplay->UseMoney(-3, [&] { ++bought; });
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(notices, (std::vector<std::string>{"Not Enough Coin", "Not Enough Coin"}));
    EXPECT_EQ(gameplay->Money(), 2);
    // A price equal to the whole balance is still affordable.
    gameplay->UseMoney(2, [&] { ++bought; });
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(gameplay->Money(), 0);
    a.Dispose(), b.Dispose(), c.Dispose();
}

TEST_F(GameplayTest, FreeCoinsOncePerCalendarDay) {
    StartGame();
    int today = 20260305;
    // The clock keeps reading this variable, so assigning to today below changes the day.
    FollowDay(today);
    int freed = 0;
    auto listening = RxManager::freeCoin.Subscribe([&] { ++freed; });
    EXPECT_TRUE(gameplay->CanFreeCoin());
    gameplay->OnClickFreeCoin();
    gameplay->OnClickFreeCoin();
    EXPECT_EQ(gameplay->Money(), GameplayManager::COIN_FREE);
    EXPECT_EQ(freed, 1);
    today = 20260306;
    EXPECT_TRUE(gameplay->CanFreeCoin());
    // Comparing days of the month alone would take 5 for 5 and refuse; the full date is later, so
    // the coins are due.
    today = 20260405;  // the 5th of the next month, nothing claimed in between
    EXPECT_TRUE(gameplay->CanFreeCoin());
    // 20260304 lies before the claim of 20260305, so turning the clock back earns nothing.
    today = 20260304;  // the clock set back a day
    EXPECT_FALSE(gameplay->CanFreeCoin());
    // A profile from before full dates holds the day of the month only.
    today = 20260305;
    // A bare 5 is compared with the day part of today: the 5th counts as claimed, the 6th does
    // not.
    prefs->SetInt(PrefKeys::FREE_COIN, 5);
    EXPECT_FALSE(gameplay->CanFreeCoin());
    today = 20260306;
    EXPECT_TRUE(gameplay->CanFreeCoin());
    listening.Dispose();
}

TEST_F(GameplayTest, RatePromptAfterMapFifteenAndEveryTenMapsUntilRated) {
    StartGame();
    // LoadMapAt refuses a map that has no file, so each one asked for below is written first.
    for (int m : {14, 15, 16, 25, 35}) WriteMap(m);
    auto rateAt = [&](int m) {
        gameplay->DestroyMap();
        gameplay->LoadMapAt(m);
        return gameplay->CanShowRate();
    };
    EXPECT_FALSE(rateAt(14));
    EXPECT_TRUE(rateAt(15));
    EXPECT_FALSE(rateAt(16));
    // 25 is 15 + 10 and 35 is 15 + 20, while 16 falls between two prompts.
    EXPECT_TRUE(rateAt(25));
    EXPECT_TRUE(rateAt(35));
    // A step of 0 means no repeats: map 25 stops asking and map 15 still does.
    GameplayManager::DELTA_LEVEL_RATE = 0;
    EXPECT_FALSE(rateAt(25));
    EXPECT_TRUE(rateAt(15));
    // Map 15 is still loaded and has just asked, so the stored mark is what changes the answer.
    prefs->SetString(GameplayManager::KEYRATE, PrefKeys::KEYRATE_VALUE);
    EXPECT_FALSE(gameplay->CanShowRate());
}

TEST_F(GameplayTest, NoVideoTellsThePlayerAndNeverRewards) {
    StartGame();
    // The whole list is compared below, so the events of the start must not be in it.
    events.clear();
    std::vector<std::string> notices;
    auto listening = RxManager::ActionNotice.Subscribe([&](const std::string& n) { notices.push_back(n); });
    int rewarded = 0;
    gameplay->ShowVideoReward([&] { ++rewarded; }, GameplayManager::RewardFor::Revive);
    listening.Dispose();
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(notices, (std::vector<std::string>{"Video Ads are unvailable at the moment"}));
    // The request is logged before its failure, and both carry the map and the purpose of the
    // reward.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "af_rewarded_ad_eligible",
                          R"(Ads_Reward {"CurentLevel":1,"RewardFor":"Revive"})",
                          R"(Ads_Reward_Fail {"CurentLevel":1,"RewardFor":"Revive"})",
                      }));
}

TEST_F(GameplayTest, AReadyVideoRewardsOnceOnlyWhenWatched) {
    auto* video = engine->AddSystem(std::make_unique<ReadyVideo>());
    StartGame();
    events.clear();
    const int before = gameplay->Money();
    gameplay->OnClickVideoCoin();
    EXPECT_EQ(video->shown, 1);
    // Closes the video without it having been watched to the reward.
    video->Close();
    EXPECT_EQ(gameplay->Money(), before) << "closed before the reward";
    gameplay->OnClickVideoCoin();
    video->Watch();
    EXPECT_EQ(gameplay->Money(), before + GameplayManager::COIN_BONUS);
    // The watched video alone earns; Success and displayed count both videos that were shown.
    EXPECT_EQ(Events("Ads_Reward_Earn").size(), 1u);
    EXPECT_EQ(Events("Ads_Reward_Success").size(), 2u);
    EXPECT_EQ(Events("af_rewarded_ad_displayed").size(), 2u);
}

TEST_F(GameplayTest, AMissingOrBrokenMapDoesNotStartARide) {
    StartGame();
    // The ride's own map has to go first, or a null map below would not show that loading was
    // refused.
    gameplay->DestroyMap();
    UIManager::Instance()->ShowHome();
    Write("Map/Map 9", R"({"version": 1, "name": "Map 9"})");  // no MapManager
    // Map 9 has a file but no MapManager in it, and map 12 has no file; both must end the same
    // way.
    for (int m : {9, 12}) {
        gameplay->LoadMapAt(m);
        EXPECT_EQ(gameplay->map(), nullptr);
        EXPECT_TRUE(Logged("the ride does not start")) << m;
        // Otherwise the warning about map 9 would also satisfy the check for map 12.
        lines.clear();
    }
    // Gives destroyed objects a frame to go; nothing of the broken map may stay under the world.
    engine->RunFrames(1);
    EXPECT_EQ(world->children().size(), 0u);
}

TEST_F(GameplayTest, PausingTheApplicationSavesTheStore) {
    StartGame();
    prefs->SetInt("unsaved", 1);
    // The change above is still pending, and the pause has to write it without an explicit save.
    engine->SendApplicationPause(true);
    EXPECT_FALSE(prefs->HasPendingChanges());
}

TEST_F(GameplayTest, EachRemoteValueAppliesOnItsOwnWithinItsRange) {
    const std::map<std::string, int64_t> values = {
        {"COIN_FREE", 700},                // applied
        {"COIN_BONUS", -5},                // coins below 0: refused
        {"LEVEL_RATE", 3},                 // applied after the missing TIME_FREE_SPIN
        {"LEVEL_START_HOME", 82},          // beyond the last map + 1: refused
        {"START_VIDEO_GIFT", 4294967297},  // beyond 32 bits: refused, not truncated to 1
        {"NUMBER_VIDEO_PREMIUM", 256},     // refused
        {"NUMBER_VIDEO_COIN", 255},        // applied
        {"RANDOM_SKIN_PRICE", 1},          // no remote key
    };
    // Of the eight entries three are applied, four are refused and one has no remote key; a
    // refusal does not stop the ones after it.
    EXPECT_EQ(AnalyticsManager::ApplyRemoteValues(values), 3);
    EXPECT_EQ(GameplayManager::COIN_FREE, 700);
    EXPECT_EQ(GameplayManager::COIN_BONUS, 1000);
    // Absent from the values, so it keeps its default, as the refused ones do.
    EXPECT_EQ(GameplayManager::TIME_FREE_SPIN, 12);
    EXPECT_EQ(GameplayManager::LEVEL_RATE, 3);
    EXPECT_EQ(GameplayManager::LEVEL_START_HOME, 2);
    EXPECT_EQ(GameplayManager::START_VIDEO_GIFT, 0);
    EXPECT_EQ(GameplayManager::NUMBER_VIDEO_PREMIUM, 12);
    EXPECT_EQ(GameplayManager::NUMBER_VIDEO_COIN, 255);
    EXPECT_EQ(GameplayManager::RANDOM_SKIN_PRICE, 15000);
    EXPECT_TRUE(Logged("COIN_BONUS = -5 is refused"));
    EXPECT_EQ(AnalyticsManager::ApplyRemoteValues({{"TIME_FREE_SPIN", 0}}), 0) << "a free spin needs an hour";
}

}  // namespace
}  // namespace qv
