// The local calendar as the daily rules see it: only the day of the month counts (a free grant claimed on
// the 5th is available again on any other day). Tests replace the source to stand on a chosen day.
#pragma once

#include <functional>

namespace qv {

class Clock {
  public:
    Clock() = delete;
    using DayOfMonthSource = std::function<int()>;

    // Today's day of the month, 1..31, local time.
    static int DayOfMonth();
    // Replaces the local clock; an empty source restores it.
    static void SetDayOfMonthSource(DayOfMonthSource source);
};

}  // namespace qv
