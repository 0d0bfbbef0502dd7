// The timers of the reward features (the free spin, the gift badge): the moment a timer was last started,
// kept as a stored moment under its key, and the wait left until it runs out.
//
// A moment that cannot be read is moved aside (SavedCopy) and removed, so it reads as never started, and is
// logged once. A moment later than now, left by a clock that was ahead or set back since, is brought back to
// now and saved: the timer then runs its whole length once, instead of never running out while the clock
// catches up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/core/clock.h"

namespace qv {

class PreferenceStore;

struct RewardTimer {
    using Ticks = StoredMoment::Ticks;

    // When the timer under `key` was started; nullopt when it never was (or its moment could not be read).
    static std::optional<Clock::Instant> Started(PreferenceStore& prefs, std::string_view key);
    // Starts the timer now (durable with the next save).
    static void Start(PreferenceStore& prefs, std::string_view key);
    // The wait left of a timer of `hours` started at `started`; zero or less once it has run out. Negative
    // hours count as 0.
    static Ticks Remaining(Clock::Instant started, int hours);
    // "h:m:s" in plain decimal without leading zeros, whole seconds rounded down; the hours are the total,
    // so a wait of a day and more reads "25:0:0".
    static std::string FormatWait(Ticks wait);
};

}  // namespace qv
