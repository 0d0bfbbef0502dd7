/*
 * Takes the current instant from a replaceable source or the system clock, and derives local time,
 * day stamp and new-day test from it, so replacing the source moves them all together.
 */
#include "game/core/clock.h"

#include <chrono>

namespace qv {

namespace {
Clock::Source& TheSource() {
    static Clock::Source source;
    return source;
}
// The largest day of the month; anything above is a full stamp.
constexpr int LAST_DAY_OF_MONTH = 31;
}  // namespace

Clock::Instant Clock::Now() {
    if (TheSource()) return TheSource()();
    return std::chrono::time_point_cast<StoredMoment::Ticks>(std::chrono::system_clock::now());
}

StoredMoment::LocalTime Clock::LocalNow() {
    return StoredMoment::ToLocal(Now());
}

int Clock::Today() {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(LocalNow())};
    // Year 2026, month 12, day 25 gives 20260000 + 1200 + 25 = 20261225.
    return static_cast<int>(day.year()) * 10000 + static_cast<int>(static_cast<unsigned>(day.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(day.day()));
}

void Clock::SetSource(Source source) {
    TheSource() = std::move(source);
}

void Clock::StandAt(StoredMoment::LocalTime local) {
    const Instant at = StoredMoment::ToUtc(local);
    SetSource([at] { return at; });
}

bool Clock::IsNewDay(int stored) {
    const int today = Today();
    // A stored 25 is not due on 20261225, as 20261225 % 100 is 25, but is due on 20261226.
    if (stored >= 1 && stored <= LAST_DAY_OF_MONTH) return stored != today % 100;
    return today > stored;
}

}  // namespace qv
