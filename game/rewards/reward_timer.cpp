/*
 * Keeps timers as start moments in the preference store and derives the wait from the current
 * clock, so time spent with the game closed counts too. Started also repairs what it reads, so a
 * mere query may write to the store.
 */
#include "game/rewards/reward_timer.h"

#include <algorithm>

#include "engine/prefs/preference_store.h"
#include "game/core/saved_copy.h"

namespace qv {

std::optional<Clock::Instant> RewardTimer::Started(PreferenceStore& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    const std::optional<Clock::Instant> stored = StoredMoment::ReadUtc(prefs.GetString(key));
    if (!stored) {
        // The copy comes before the delete, while the key still holds the unreadable text.
        SavedCopy::KeepAside(prefs, key, "not a stored moment");
        prefs.DeleteKey(key);
        return std::nullopt;
    }
    const Clock::Instant now = Clock::Now();
    if (*stored > now) {
        SavedCopy::KeepAside(prefs, key, "a moment later than now");
        prefs.SetString(key, StoredMoment::WriteUtc(now));
        return now;
    }
    return stored;
}

void RewardTimer::Start(PreferenceStore& prefs, std::string_view key) {
    prefs.SetString(key, StoredMoment::WriteUtc(Clock::Now()));
}

RewardTimer::Ticks RewardTimer::Remaining(Clock::Instant started, int hours) {
    const Clock::Instant end = started + std::chrono::hours(std::max(hours, 0));
    return end - Clock::Now();
}

std::string RewardTimer::FormatWait(Ticks wait) {
    using namespace std::chrono;
    // A wait already run out is clamped to 0 and reads "0:0:0"; 3725 seconds read "1:2:5".
    const long long total = std::max<long long>(duration_cast<seconds>(wait).count(), 0);
    return std::to_string(total / 3600) + ":" + std::to_string(total / 60 % 60) + ":" +
           std::to_string(total % 60);
}

}  // namespace qv
