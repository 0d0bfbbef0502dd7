// The device's rewarded-video service: one video kept loaded, shown on request, with the notifications of its
// life delivered on the main thread to the one listener the game registers.
//
// The game plugs a service into the engine as a system (Engine::GetSystem<RewardedVideoService>()); without
// one, no video is ever ready.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"

namespace qv {

// What a rewarded-video service reports. Every call arrives on the main thread.
class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnRewardedAdLoaded() {}
    virtual void OnRewardedAdLoadFailed(const std::string& /*errorCode*/) {}
    virtual void OnRewardedAdDisplayFailed(const std::string& /*errorCode*/) {}
    virtual void OnRewardedAdDisplayed() {}
    virtual void OnRewardedAdClicked() {}
    // Closed by the player, with or without the reward.
    virtual void OnRewardedAdHidden() {}
    // Watched far enough to earn the reward; arrives before OnRewardedAdHidden.
    virtual void OnRewardedAdReceivedReward() {}
    virtual void OnRewardedAdRevenuePaid() {}
};

class RewardedVideoService : public EngineSystem {
  public:
    // Starts the service with the account key; `onInitialized` runs once it is ready.
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    virtual void SetListener(RewardedVideoListener* listener) = 0;
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    virtual void Show(const std::string& adUnitId) = 0;
};

// The desktop build for now: there is no video to show. Every request says so in the log.
class NoRewardedVideo : public RewardedVideoService {
  public:
    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    void SetListener(RewardedVideoListener* listener) override { listener_ = listener; }
    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override;
    void Show(const std::string& adUnitId) override;

  private:
    RewardedVideoListener* listener_ = nullptr;
};

}  // namespace qv
