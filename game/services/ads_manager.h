// Rewarded videos: keeps one video loaded through the device's video service, answers whether one is ready,
// shows it on request and runs the requester's action when the reward is earned.
//
// The only requester is GameplayManager::ShowVideoReward, which checks readiness first and sends the
// request's analytics; the events of the video's own life are sent here.
#pragma once

#include <functional>
#include <string>

#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/services/rewarded_video_service.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class AdsManager : public SingletonDontDestroy<AdsManager>, public RewardedVideoListener {
  public:
    // Account settings handed to the video service. Empty here: they come from the layout or the
    // environment ($QV_ADS_SDK_KEY, $QV_ADS_REWARDED_UNIT), never from the code.
    std::string SdkKey;
    std::string RewardedAdUnitId;

    // The placement the desktop's own reel answers to when no account names one.
    static constexpr const char* DEFAULT_REWARDED_UNIT = "reel";
    static constexpr int MAX_RETRY_EXPONENT = 6;  // the pause between failed loads stops growing at 64 s

    template <class F>
    static void Reflect(F& f) {
        f.Field("SdkKey", &AdsManager::SdkKey);
        f.Field("RewardedAdUnitId", &AdsManager::RewardedAdUnitId);
    }

    void OnStarted() override;
    void OnInstanceDestroyed() override;

    bool IsRewardedAdReady() const;
    // Keeps `action` (replacing the last one) and shows a video if one is ready. The action runs at most
    // once, when that showing earns its reward.
    void ShowRewardedAd(std::function<void()> action);

    int rewardedRetryAttempt() const { return rewardedRetryAttempt_; }
    // A video is on the screen (from its display to its dismissal).
    bool showing() const { return showing_; }

    // The video service's notifications.
    void OnRewardedAdLoaded() override;
    void OnRewardedAdLoadFailed(const std::string& errorCode) override;
    void OnRewardedAdDisplayFailed(const std::string& errorCode) override;
    void OnRewardedAdDisplayed() override;
    void OnRewardedAdClicked() override;
    void OnRewardedAdHidden() override;
    void OnRewardedAdReceivedReward() override;
    void OnRewardedAdRevenuePaid() override;

  private:
    RewardedVideoService* Service() const;
    void InitializeRewardedAds();
    void LoadRewardedAd();
    Routine RetryLoad(float seconds);

    int rewardedRetryAttempt_ = 0;
    bool showing_ = false;
    std::function<void()> videoRewardSuccess_;
};

}  // namespace qv
