/*
 * Clamps stored integers, writing and warning only when the value changes.
 */
#include "game/core/saved_range.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/prefs/preference_store.h"

namespace qv {

bool SavedRange::Clamp(PreferenceStore& prefs, std::string_view key, int lo, int hi) {
    if (!prefs.HasKey(key)) return false;
    // Read with a default inside the range: a key of another kind reads as that and is left alone.
    const int found = prefs.GetInt(key, lo);
    // With 1..81, a stored 0 becomes 1 and 200 becomes 81. lo must not exceed hi, as std::clamp
    // requires.
    const int used = std::clamp(found, lo, hi);
    if (used == found) return false;
    Warn(key, found, used, "outside " + std::to_string(lo) + ".." + std::to_string(hi));
    prefs.SetInt(key, used);
    return true;
}

// Turns the number into text for the overload below, which does the logging.
void SavedRange::Warn(std::string_view key, int found, int used, std::string_view why) {
    Warn(key, found, std::to_string(used), why);
}

void SavedRange::Warn(std::string_view key, int found, std::string_view used, std::string_view why) {
    Log::Warning("Saved state: '" + std::string(key) + "' holds " + std::to_string(found) + ", " +
                 std::string(why) + "; using " + std::string(used));
}

int SavedRange::Within(int64_t value, int lo, int hi) {
    // Clamping in 64 bits comes before the narrowing: 2147483648 with hi 2147483647 gives
    // 2147483647 instead of wrapping.
    return static_cast<int>(std::clamp<int64_t>(value, lo, hi));
}

}  // namespace qv
