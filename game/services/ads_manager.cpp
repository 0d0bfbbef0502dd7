/*
 * Drives the cycle of a rewarded video: initialise the service, register as its listener, load,
 * show, and load again once the video is dismissed or fails to display. The service reports back
 * through the OnRewardedAd methods, which keep the retry count, the showing flag and the pending
 * reward action up to date. A failed load is tried again after a growing pause.
 */
#include "game/services/ads_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/settings.h"
#include "game/services/attribution_tracking.h"

namespace qv {

RewardedVideoService* AdsManager::Service() const {
    return engine().GetSystem<RewardedVideoService>();
}

void AdsManager::OnStarted() {
    RewardedVideoService* service = Service();
    if (!service) {
        Log::Info("AdsManager: no rewarded-video service on this build; no video will be available");
        return;
    }
    // The account settings come from the environment unless the layout names them.
    if (SdkKey.empty()) SdkKey = Setting("ADS_SDK_KEY");
    if (RewardedAdUnitId.empty()) RewardedAdUnitId = Setting("ADS_REWARDED_UNIT", DEFAULT_REWARDED_UNIT);
    // The callback may run after this manager is gone, so it holds a Ref and tests it instead of
    // capturing `this`.
    Ref<AdsManager> self = refAs<AdsManager>();
    service->Initialize(SdkKey, [self] {
        if (!self) return;
        Log::Debug("AdsManager: rewarded-video service initialised");
        self->InitializeRewardedAds();
    });
}

void AdsManager::OnInstanceDestroyed() {
    // The service holds a plain pointer to this object as its listener, which must not outlive it.
    if (RewardedVideoService* service = Service()) service->SetListener(nullptr);
}

void AdsManager::InitializeRewardedAds() {
    // Registered before the load is requested, so that the result of the first load has a
    // listener.
    if (RewardedVideoService* service = Service()) service->SetListener(this);
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (RewardedVideoService* service = Service()) service->Load(RewardedAdUnitId);
}

bool AdsManager::IsRewardedAdReady() const {
    RewardedVideoService* service = Service();
    return service && service->IsReady(RewardedAdUnitId);
}

void AdsManager::ShowRewardedAd(std::function<void()> action) {
    videoRewardSuccess_ = std::move(action);
    if (IsRewardedAdReady()) Service()->Show(RewardedAdUnitId);
}

void AdsManager::OnRewardedAdLoaded() {
    Log::Info("Rewarded ad loaded");
    AttributionTracking::SendEventLoadedReward();
    // The next failure then starts again from the shortest pause.
    rewardedRetryAttempt_ = 0;
}

void AdsManager::OnRewardedAdLoadFailed(const std::string& errorCode) {
    ++rewardedRetryAttempt_;
    // The count is raised first, so the pauses run 2, 4, 8, 16, 32 and 64 seconds, and stay at 64
    // from the sixth failure in a row.
    float pause = std::pow(2.0f, static_cast<float>(std::min(MAX_RETRY_EXPONENT, rewardedRetryAttempt_)));
    Log::Info("Rewarded ad failed to load with error code: " + errorCode);
    StartRoutine(RetryLoad(pause));
}

Routine AdsManager::RetryLoad(float seconds) {
    // Real time: the pause must pass while the game is frozen (a menu, the reel) as well.
    co_await WaitRealSeconds{seconds};
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayFailed(const std::string& errorCode) {
    Log::Info("Rewarded ad failed to display with error code: " + errorCode);
    showing_ = false;
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayed() {
    Log::Info("Rewarded ad displayed");
    showing_ = true;
    AttributionTracking::SendEventDisplayReward();
}

void AdsManager::OnRewardedAdClicked() {
    Log::Info("Rewarded ad clicked");
}

void AdsManager::OnRewardedAdHidden() {
    Log::Info("Rewarded ad dismissed");
    showing_ = false;
    // The pending action is not cleared here, so a reward reported after the dismissal is still
    // paid.
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedReward() {
    Log::Info("Rewarded ad received reward");
    // One request pays once: a second reward report for the same showing finds nothing to run.
    std::function<void()> reward = std::move(videoRewardSuccess_);
    // A moved-from std::function has no specified content, so it is emptied explicitly. This
    // happens before the action runs, because the action may itself call ShowRewardedAd and store
    // a new one, which clearing afterwards would erase.
    videoRewardSuccess_ = nullptr;
    if (reward) reward();
}

void AdsManager::OnRewardedAdRevenuePaid() {
    Log::Info("Rewarded ad revenue paid");
}

}  // namespace qv
