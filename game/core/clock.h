// The game's one "now": the instant every timer of the saved state reads (stored moments, free spins, gift
// reminders) and the local calendar the daily rules read. A day is stamped as one number, yyyymmdd, so that
// stamps of different months and years never meet and a later day always has a larger stamp.
//
// The source is the system clock unless a test or tool sets another, so the timer rules are checked across
// hours, midnight, days and a clock set back without waiting for any of them:
//
//   Clock::StandAt(StoredMoment::LocalTime(...));   // stands still there until moved or reset
//   Clock::SetSource({});                           // the system clock again
#pragma once

#include <functional>

#include "game/core/stored_moment.h"

namespace qv {

class Clock {
  public:
    Clock() = delete;
    using Instant = StoredMoment::UtcTime;  // UTC, 100 ns ticks
    using Source = std::function<Instant()>;

    // Now, as a UTC instant, and as the local wall time of the current time zone.
    static Instant Now();
    static StoredMoment::LocalTime LocalNow();
    // Today's stamp in local time, e.g. 20261225.
    static int Today();
    // Today's day of the month, 1..31.
    static int DayOfMonth() { return Today() % 100; }

    // Replaces the system clock; an empty source restores it.
    static void SetSource(Source source);
    // Stands the clock still at a local wall time (converted with the current time zone).
    static void StandAt(StoredMoment::LocalTime local);

    // Whether a daily grant last stamped `stored` is due today. Profiles from before the full stamp hold
    // only a day of the month (1..31): those are due on any other day of the month, as they always were.
    // A full stamp is due once a later day has come, so setting the clock back pays nothing twice.
    static bool IsNewDay(int stored);
};

}  // namespace qv
