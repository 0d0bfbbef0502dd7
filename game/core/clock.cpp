#include "game/core/clock.h"

#include <ctime>

namespace qv {

namespace {
Clock::DayOfMonthSource& Source() {
    static Clock::DayOfMonthSource source;
    return source;
}
}  // namespace

int Clock::DayOfMonth() {
    if (Source()) return Source()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

void Clock::SetDayOfMonthSource(DayOfMonthSource source) {
    Source() = std::move(source);
}

}  // namespace qv
