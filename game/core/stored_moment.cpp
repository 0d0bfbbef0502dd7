#include "game/core/stored_moment.h"

#include <charconv>
#include <ctime>

#include "game/core/clock.h"

namespace qv {

namespace {

using std::chrono::duration_cast;
using std::chrono::floor;
using std::chrono::seconds;

constexpr uint64_t LOCAL_MARK = uint64_t{1} << 63;

// Offset of local time from UTC, in seconds, at the instant `t`.
long OffsetAt(std::time_t t) {
    // localtime_r need not look at the zone again; tzset makes a change of zone during the run count.
    tzset();
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace

StoredMoment::LocalTime StoredMoment::Now() {
    return Clock::LocalNow();
}

StoredMoment::UtcTime StoredMoment::ToUtc(LocalTime local) {
    // mktime resolves the local wall time with the zone's rules at that date (summer time included); the part
    // below a second does not depend on the zone.
    auto wholeSeconds = floor<seconds>(local);
    Ticks fraction = local - wholeSeconds;
    auto day = floor<std::chrono::days>(wholeSeconds);
    std::chrono::year_month_day ymd{day};
    std::chrono::hh_mm_ss<seconds> clock{wholeSeconds - day};
    std::tm fields{};
    fields.tm_year = static_cast<int>(ymd.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.tm_hour = static_cast<int>(clock.hours().count());
    fields.tm_min = static_cast<int>(clock.minutes().count());
    fields.tm_sec = static_cast<int>(clock.seconds().count());
    fields.tm_isdst = -1;
    std::time_t t = std::mktime(&fields);
    long offset = fields.tm_gmtoff;
    if (t == static_cast<std::time_t>(-1))
        offset = 0;  // outside what the C library can place: take it as UTC
    return UtcTime(wholeSeconds.time_since_epoch() - seconds(offset)) + fraction;
}

StoredMoment::LocalTime StoredMoment::ToLocal(UtcTime utc) {
    auto wholeSeconds = floor<seconds>(utc);
    long offset = OffsetAt(static_cast<std::time_t>(wholeSeconds.time_since_epoch().count()));
    return LocalTime(utc.time_since_epoch() + seconds(offset));
}

std::string StoredMoment::WriteUtc(UtcTime utc) {
    if (utc < FIRST) utc = FIRST;
    if (utc > LAST) utc = LAST;
    uint64_t ticks = static_cast<uint64_t>((utc - FIRST).count());
    return std::to_string(static_cast<int64_t>(ticks | LOCAL_MARK));
}

std::optional<StoredMoment::UtcTime> StoredMoment::ReadUtc(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    uint64_t bits = static_cast<uint64_t>(value);
    if (!(bits & LOCAL_MARK)) return std::nullopt;
    Ticks ticks(static_cast<int64_t>(bits & ~LOCAL_MARK));
    if (ticks > LAST - FIRST) return std::nullopt;
    return FIRST + ticks;
}

std::string StoredMoment::Write(LocalTime local) {
    return WriteUtc(ToUtc(local));
}

std::optional<StoredMoment::LocalTime> StoredMoment::Read(std::string_view text) {
    auto utc = ReadUtc(text);
    if (!utc) return std::nullopt;
    return ToLocal(*utc);
}

}  // namespace qv
