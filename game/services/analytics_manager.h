// Gameplay and rewarded-video events for the analytics service, and the remote values that tune the game.
//
// Events go out only once the service is up (`analyticsInitialized`); anything logged before that, or on a
// device without the service, is dropped, never queued.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class AnalyticsService;
struct RemoteFetch;

class AnalyticsManager : public SingletonDontDestroy<AnalyticsManager> {
  public:
    // Why a rewarded video is watched; sent by name in the "RewardFor" parameter, so the names are part of
    // the event format.
    enum class RewardFor : int32_t {
        LiveItem = 0,
        MagnetItem = 1,
        SkinItem = 2,
        Revive = 3,
        AddCoin = 4,
        AddLive = 5,
        GetSkinHome = 6,
        GetSkinRescue = 7,
        GetSkinGift = 8,
        GetSkinPopup = 9,
        TrySkinHome = 10,
        TrySkinPowerUp = 11,
        TrySkinCoinSkin = 12,
        TrySkinPremium = 13,
        TrySkinRescue = 14,
        TrySkinPopup = 15,
        Spin = 16,
        SpinMore = 17,
        Gifts = 18,
        AddLastWinCoin = 19,
        X2Coin = 20,
        SkipMain = 21,
        SkipPause = 22,
        SkipLevel = 23,
        X2Reward = 24,
        SpinWheel = 25,
    };
    static const char* RewardForName(RewardFor reason);

    static void Reflect(Fields<AnalyticsManager>&) {}

    void OnStarted() override;

    bool analyticsInitialized() const { return analyticsInitialized_; }

    void LogClickShop();
    void LogClickPremiumSkin();
    void LogClickCoinSkin();
    void LogClickRescueSkin();
    void LogLevelStart(int level);
    void LogLevelReplay(int level);
    void LogLevelLose(int level, int checkPoint);
    void LogLevelWin(int level, int star);
    void LogLevelSkip(int level);
    void LogLevelRevive(int level);
    void LogShowReward(int level, RewardFor rewardFor);
    void LogShowRewardSuccess(int level, RewardFor rewardFor);
    void LogShowRewardFail(int level, RewardFor rewardFor);
    void LogEarnReward(int level, RewardFor rewardFor);

    // Writes fetched remote values into the gameplay manager's tunables, in the fixed order of the keys.
    // Each key stands alone: one that is absent, out of its range or beyond 32 bits keeps its tunable's
    // value. Returns how many were applied.
    static int ApplyRemoteValues(const std::map<std::string, int64_t>& values);

  private:
    void InitializeAnalytics(AnalyticsService& service);
    void InitRemoteConfig();
    void FetchComplete(const RemoteFetch& fetch);
    void Send(const std::string& name);
    void SendLevel(int level, const char* suffix);
    void SendReward(const char* name, int level, RewardFor rewardFor);

    bool analyticsInitialized_ = false;
};

}  // namespace qv
