#include "game/services/analytics_manager.h"

#include <array>
#include <utility>

#include "engine/log.h"
#include "engine/services/analytics_service.h"
#include "game/core/gameplay_manager.h"

namespace qv {

namespace {

constexpr std::array<const char*, 26> REWARD_FOR_NAMES = {
    "LiveItem",        "MagnetItem",     "SkinItem",      "Revive",       "AddCoin",     "AddLive",
    "GetSkinHome",     "GetSkinRescue",  "GetSkinGift",   "GetSkinPopup", "TrySkinHome", "TrySkinPowerUp",
    "TrySkinCoinSkin", "TrySkinPremium", "TrySkinRescue", "TrySkinPopup", "Spin",        "SpinMore",
    "Gifts",           "AddLastWinCoin", "X2Coin",        "SkipMain",     "SkipPause",   "SkipLevel",
    "X2Reward",        "SpinWheel",
};

// The remote keys in the order they are applied, each with the tunable it sets.
const std::array<std::pair<const char*, int*>, 10> REMOTE_KEYS = {{
    {"COIN_FREE", &GameplayManager::COIN_FREE},
    {"COIN_BONUS", &GameplayManager::COIN_BONUS},
    {"TIME_FREE_SPIN", &GameplayManager::TIME_FREE_SPIN},
    {"LEVEL_RATE", &GameplayManager::LEVEL_RATE},
    {"DELTA_LEVEL_RATE", &GameplayManager::DELTA_LEVEL_RATE},
    {"LEVEL_X2COIN", &GameplayManager::LEVEL_X2COIN},
    {"LEVEL_START_HOME", &GameplayManager::LEVEL_START_HOME},
    {"START_VIDEO_GIFT", &GameplayManager::START_VIDEO_GIFT},
    {"NUMBER_VIDEO_PREMIUM", &GameplayManager::NUMBER_VIDEO_PREMIUM},
    {"NUMBER_VIDEO_COIN", &GameplayManager::NUMBER_VIDEO_COIN},
}};

}  // namespace

const char* AnalyticsManager::RewardForName(RewardFor reason) {
    auto i = static_cast<size_t>(reason);
    return i < REWARD_FOR_NAMES.size() ? REWARD_FOR_NAMES[i] : "Unknown";
}

void AnalyticsManager::OnStarted() {
    AnalyticsService* service = engine().GetSystem<AnalyticsService>();
    if (!service) {
        Log::Error("AnalyticsManager: no analytics service on this build; analytics stays off");
        return;
    }
    if (!service->Available()) {
        Log::Error(
            "AnalyticsManager: the analytics service is unavailable on this device; analytics stays off");
        return;
    }
    InitializeAnalytics(*service);
}

void AnalyticsManager::InitializeAnalytics(AnalyticsService& service) {
    Log::Info("Enabling data collection.");
    service.EnableCollection();
    analyticsInitialized_ = true;
    // The remote configuration of the desktop build is read by its own service (a file or a URL); it hands
    // its values to ApplyRemoteValues once they arrive.
}

int AnalyticsManager::ApplyRemoteValues(const std::map<std::string, int64_t>& values) {
    int applied = 0;
    for (const auto& [key, tunable] : REMOTE_KEYS) {
        auto it = values.find(key);
        if (it == values.end()) break;
        *tunable = static_cast<int>(static_cast<int32_t>(it->second));
        ++applied;
    }
    return applied;
}

void AnalyticsManager::Send(const std::string& name) {
    if (!analyticsInitialized_) return;
    if (auto* service = engine().GetSystem<AnalyticsService>()) service->LogEvent(name, {});
}

void AnalyticsManager::SendLevel(int level, const char* suffix) {
    Send("Lv_" + std::to_string(level) + suffix);
}

void AnalyticsManager::SendReward(const char* name, int level, RewardFor rewardFor) {
    if (!analyticsInitialized_) return;
    if (auto* service = engine().GetSystem<AnalyticsService>())
        service->LogEvent(
            name, {{"CurentLevel", int64_t{level}}, {"RewardFor", std::string(RewardForName(rewardFor))}});
}

void AnalyticsManager::LogClickShop() {
    Send("ClickShop");
}
void AnalyticsManager::LogClickPremiumSkin() {
    Send("PremiumSkin");
}
void AnalyticsManager::LogClickCoinSkin() {
    Send("CoinSkin");
}
void AnalyticsManager::LogClickRescueSkin() {
    Send("RescueSkin");
}
void AnalyticsManager::LogLevelStart(int level) {
    SendLevel(level, "_Start");
}
void AnalyticsManager::LogLevelReplay(int level) {
    SendLevel(level, "_Reset");
}
void AnalyticsManager::LogLevelSkip(int level) {
    SendLevel(level, "_Skip");
}
void AnalyticsManager::LogLevelRevive(int level) {
    SendLevel(level, "_Revive");
}

void AnalyticsManager::LogLevelLose(int level, int checkPoint) {
    if (!analyticsInitialized_) return;
    if (auto* service = engine().GetSystem<AnalyticsService>())
        service->LogEvent("Lv_" + std::to_string(level) + "_Fail", {{"CheckPoint", int64_t{checkPoint}}});
}

void AnalyticsManager::LogLevelWin(int level, int star) {
    if (!analyticsInitialized_) return;
    if (auto* service = engine().GetSystem<AnalyticsService>())
        service->LogEvent("Lv_" + std::to_string(level) + "_Win", {{"Star", int64_t{star}}});
}

void AnalyticsManager::LogShowReward(int level, RewardFor r) {
    SendReward("Ads_Reward", level, r);
}
void AnalyticsManager::LogShowRewardSuccess(int level, RewardFor r) {
    SendReward("Ads_Reward_Success", level, r);
}
void AnalyticsManager::LogShowRewardFail(int level, RewardFor r) {
    SendReward("Ads_Reward_Fail", level, r);
}
void AnalyticsManager::LogEarnReward(int level, RewardFor r) {
    SendReward("Ads_Reward_Earn", level, r);
}

}  // namespace qv
