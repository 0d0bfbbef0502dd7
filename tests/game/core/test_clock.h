// Setting the game's clock in tests: local wall times by their parts, and a clock that follows a day
// stamp held by the test.
#pragma once

#include <chrono>

#include "game/core/clock.h"

namespace qv {

inline StoredMoment::LocalTime LocalAt(int y, unsigned mo, unsigned d, int h = 12, int mi = 0, int s = 0) {
    using namespace std::chrono;
    return StoredMoment::LocalTime(local_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s));
}

// Noon of a yyyymmdd day.
inline StoredMoment::LocalTime NoonOf(int stamp) {
    return LocalAt(stamp / 10000, static_cast<unsigned>(stamp / 100 % 100),
                   static_cast<unsigned>(stamp % 100));
}

// The clock stands at noon of whatever day `stamp` says at each reading.
inline void FollowDay(const int& stamp) {
    Clock::SetSource([&stamp] { return StoredMoment::ToUtc(NoonOf(stamp)); });
}

}  // namespace qv
