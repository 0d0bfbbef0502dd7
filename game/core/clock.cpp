#include "game/core/clock.h"

#include <ctime>

namespace qv {

namespace {
Clock::DateSource& Source() {
    static Clock::DateSource source;
    return source;
}
// The largest day of the month; anything above is a full stamp.
constexpr int LAST_DAY_OF_MONTH = 31;
}  // namespace

int Clock::Today() {
    if (Source()) return Source()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void Clock::SetDateSource(DateSource source) {
    Source() = std::move(source);
}

bool Clock::IsNewDay(int stored) {
    const int today = Today();
    if (stored >= 1 && stored <= LAST_DAY_OF_MONTH) return stored != today % 100;
    return today > stored;
}

}  // namespace qv
