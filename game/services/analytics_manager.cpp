/*
 * Turns gameplay moments into named analytics events and applies remotely fetched integers to the
 * gameplay manager's tunables. OnStarted leads through InitializeAnalytics, which opens the gate
 * that each sending path tests, and then starts the remote fetch. The answer arrives in
 * FetchComplete, and only a successful one reaches ApplyRemoteValues, which checks each value
 * against a table of keys and ranges. The Log methods differ in event name and parameters, and
 * mostly go through Send, SendLevel or SendReward.
 */
#include "game/services/analytics_manager.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/log.h"
#include "engine/services/analytics_service.h"
#include "engine/services/remote_config_service.h"
#include "game/core/gameplay_manager.h"

namespace qv {

namespace {

// Indexed by the numeric value of RewardFor, so the order must match the enum: Revive is 3 and its
// name stands at index 3. A new reason needs an entry here and a larger array size; an array size
// raised without a name would leave a null pointer at the end.
constexpr std::array<const char*, 26> REWARD_FOR_NAMES = {
    "LiveItem",        "MagnetItem",     "SkinItem",      "Revive",       "AddCoin",     "AddLive",
    "GetSkinHome",     "GetSkinRescue",  "GetSkinGift",   "GetSkinPopup", "TrySkinHome", "TrySkinPowerUp",
    "TrySkinCoinSkin", "TrySkinPremium", "TrySkinRescue", "TrySkinPopup", "Spin",        "SpinMore",
    "Gifts",           "AddLastWinCoin", "X2Coin",        "SkipMain",     "SkipPause",   "SkipLevel",
    "X2Reward",        "SpinWheel",
};

// The remote keys in the order they are applied, each with the tunable it sets and the values it accepts.
struct RemoteKey {
    const char* key;
    int* tunable;
    // Both bounds are inclusive and held in 64 bits, the width of the fetched values, so the check
    // comes before any narrowing.
    int64_t min;
    int64_t max;
};
constexpr int64_t INT_MAX_32 = INT32_MAX;
// A range should stay within 32 bits, since an accepted value is cast to int. Keys are matched by
// exact spelling, and one that is not listed here has no effect.
const std::array<RemoteKey, 10> REMOTE_KEYS = {{
    {"COIN_FREE", &GameplayManager::COIN_FREE, 0, INT_MAX_32},
    {"COIN_BONUS", &GameplayManager::COIN_BONUS, 0, INT_MAX_32},
    {"TIME_FREE_SPIN", &GameplayManager::TIME_FREE_SPIN, 1, INT_MAX_32},
    {"LEVEL_RATE", &GameplayManager::LEVEL_RATE, INT32_MIN, INT_MAX_32},
    {"DELTA_LEVEL_RATE", &GameplayManager::DELTA_LEVEL_RATE, INT32_MIN, INT_MAX_32},
    {"LEVEL_X2COIN", &GameplayManager::LEVEL_X2COIN, INT32_MIN, INT_MAX_32},
    {"LEVEL_START_HOME", &GameplayManager::LEVEL_START_HOME, 1, GameplayManager::MAX_MAP + 1},
    {"START_VIDEO_GIFT", &GameplayManager::START_VIDEO_GIFT, 0, INT_MAX_32},
    {"NUMBER_VIDEO_PREMIUM", &GameplayManager::NUMBER_VIDEO_PREMIUM, 1, 255},
    {"NUMBER_VIDEO_COIN", &GameplayManager::NUMBER_VIDEO_COIN, 1, 255},
}};

}  // namespace

const char* AnalyticsManager::RewardForName(RewardFor reason) {
    // A negative value becomes a huge size_t, so this single comparison catches values on either
    // side of the table and gives "Unknown".
    auto i = static_cast<size_t>(reason);
    return i < REWARD_FOR_NAMES.size() ? REWARD_FOR_NAMES[i] : "Unknown";
}

// Both early returns also skip the remote fetch, which starts only from InitializeAnalytics. A
// device without analytics therefore gets no remote tunables from this class either.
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
    Log::Info("Analytics events are written to " + service.Destination());
    service.EnableCollection();
    // Set after collection is enabled, so no event is passed on before that. It is never reset in
    // this class.
    analyticsInitialized_ = true;
    InitRemoteConfig();
}

void AnalyticsManager::InitRemoteConfig() {
    RemoteConfigService* remote = engine().GetSystem<RemoteConfigService>();
    if (!remote) {
        Log::Info("Remote configuration: none on this build; the tunables keep their built-in values");
        return;
    }
    Log::Info("start Init RemoteConfig");
    // The game registers no defaults: a key the source does not define is simply absent.
    Log::Info("Set Default finish");
    // The answer can come after this manager is destroyed; the Ref then tests false and the result
    // is dropped.
    Ref<AnalyticsManager> self = refAs<AnalyticsManager>();
    remote->Fetch([self](const RemoteFetch& fetch) {
        if (self) self->FetchComplete(fetch);
    });
    Log::Info("Remote configuration initialised; the values arrive in the background");
}

// Without a source, or after a failed fetch, it returns before any tunable is touched.
void AnalyticsManager::FetchComplete(const RemoteFetch& fetch) {
    if (fetch.status == RemoteFetch::Status::NoSource) {
        Log::Info("Remote configuration: " + fetch.error + "; the tunables keep their built-in values");
        return;
    }
    if (fetch.status == RemoteFetch::Status::Failed) {
        Log::Info("Fetch encountered an error.");
        Log::Info("Fetch failed for unknown reason");
        Log::Warning("Remote configuration " + fetch.source + ": " + fetch.error +
                     "; the tunables keep their values");
        return;
    }
    Log::Info("Fetch completed successfully!");
    Log::Info("Remote data loaded and ready (last fetch time " + std::to_string(fetch.fetchTimeMillis) +
              ").");
    // Only reported here: a key that is not an integer does not stop the others from being
    // applied.
    for (const std::string& key : fetch.ignored)
        Log::Warning("Remote configuration: '" + key + "' is not an integer; left out");
    ApplyRemoteValues(fetch.values);
}

int AnalyticsManager::ApplyRemoteValues(const std::map<std::string, int64_t>& values) {
    // Each key on its own: one the source leaves out or gets wrong keeps its tunable's value, the rest
    // still apply.
    int applied = 0;
    for (const RemoteKey& k : REMOTE_KEYS) {
        auto it = values.find(k.key);
        if (it == values.end()) continue;
        // Compared in 64 bits on purpose. A COIN_FREE of 4294967297 is refused here, whereas cast
        // to int first it would typically wrap to 1 and pass. For NUMBER_VIDEO_COIN, 255 is
        // accepted and 256 refused.
        if (it->second < k.min || it->second > k.max) {
            Log::Warning(std::string("Remote configuration: ") + k.key + " = " + std::to_string(it->second) +
                         " is refused (it must be " + std::to_string(k.min) + " to " + std::to_string(k.max) +
                         ")");
            continue;
        }
        *k.tunable = static_cast<int>(it->second);
        // Counts accepted keys, not changes: a value equal to the current one is counted too.
        ++applied;
    }
    return applied;
}

void AnalyticsManager::Send(const std::string& name) {
    if (!analyticsInitialized_) return;
    if (auto* service = engine().GetSystem<AnalyticsService>()) service->LogEvent(name, {});
}

// Builds the name from the level, so each level has events of its own: level 12 with "_Start"
// gives "Lv_12_Start".
void AnalyticsManager::SendLevel(int level, const char* suffix) {
    Send("Lv_" + std::to_string(level) + suffix);
}

// Common to the four rewarded-video events, which differ only in name and carry the same two
// parameters. The spelling "CurentLevel" is what the service receives, so correcting it would
// split the data under two names.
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
// The event names do not always follow the method names: a replay goes out as "_Reset", and a loss
// as "_Fail".
void AnalyticsManager::LogLevelReplay(int level) {
    SendLevel(level, "_Reset");
}
void AnalyticsManager::LogLevelSkip(int level) {
    SendLevel(level, "_Skip");
}
void AnalyticsManager::LogLevelRevive(int level) {
    SendLevel(level, "_Revive");
}

// Logs directly instead of through SendLevel, which carries no parameters. Losing level 7 at
// checkpoint 2 sends "Lv_7_Fail" with CheckPoint 2.
void AnalyticsManager::LogLevelLose(int level, int checkPoint) {
    if (!analyticsInitialized_) return;
    if (auto* service = engine().GetSystem<AnalyticsService>())
        service->LogEvent("Lv_" + std::to_string(level) + "_Fail", {{"CheckPoint", int64_t{checkPoint}}});
}

// Built like the loss event, with the star count as its parameter: level 7 with 3 stars sends
// "Lv_7_Win" with Star 3.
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
// Its name shares the "Ads_Reward" prefix with the three above, so the stages of a video can be
// compared by level and reason.
void AnalyticsManager::LogEarnReward(int level, RewardFor r) {
    SendReward("Ads_Reward_Earn", level, r);
}

}  // namespace qv
