// The local calendar as the daily rules see it. A day is stamped as one number, yyyymmdd, so that stamps
// of different months and years never meet and a later day always has a larger stamp. Tests replace the
// source to stand on a chosen day.
#pragma once

#include <functional>

namespace qv {

class Clock {
  public:
    Clock() = delete;
    using DateSource = std::function<int()>;  // today's stamp, yyyymmdd

    // Today's stamp in local time, e.g. 20261225.
    static int Today();
    // Today's day of the month, 1..31.
    static int DayOfMonth() { return Today() % 100; }
    // Replaces the local clock; an empty source restores it.
    static void SetDateSource(DateSource source);

    // Whether a daily grant last stamped `stored` is due today. Profiles from before the full stamp hold
    // only a day of the month (1..31): those are due on any other day of the month, as they always were.
    // A full stamp is due once a later day has come, so setting the clock back pays nothing twice.
    static bool IsNewDay(int stored);
};

}  // namespace qv
