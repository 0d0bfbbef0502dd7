// A moment kept in the preference store as text: the decimal form of a signed 64-bit number whose low 62 bits
// count 100 ns ticks of the UTC instant since 0001-01-01 00:00, with the top bit set as the mark of a local
// time (so every stored moment reads as a negative number). The reward timers (the free spin, the gift badge)
// store and compare local times; the store holds the instant, so a change of time zone between runs moves the
// local reading with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct StoredMoment {
    // 100 ns, the unit of the stored number.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using LocalTime = std::chrono::local_time<Ticks>;
    using UtcTime = std::chrono::sys_time<Ticks>;

    // 0001-01-01 00:00 and the last tick of 9999-12-31, the range the number can hold.
    static constexpr UtcTime FIRST = UtcTime(std::chrono::sys_days(std::chrono::year(1) / 1 / 1));
    static constexpr UtcTime LAST =
        UtcTime(std::chrono::sys_days(std::chrono::year(10000) / 1 / 1)) - Ticks(1);

    // The game's clock now (Clock), as local time.
    static LocalTime Now();

    // Local time to the stored text, converting to UTC with the current time zone. Moments outside
    // FIRST..LAST are clamped to the range.
    static std::string Write(LocalTime local);
    // The stored text to local time with the current time zone; nullopt when the text is not a stored moment
    // (not a whole decimal 64-bit number, no local mark, or out of range). The caller decides what a bad
    // value means.
    static std::optional<LocalTime> Read(std::string_view text);

    // The instant itself, without the time-zone conversion.
    static std::string WriteUtc(UtcTime utc);
    static std::optional<UtcTime> ReadUtc(std::string_view text);

    // Conversions with the C library's current time zone (TZ, /etc/localtime).
    static UtcTime ToUtc(LocalTime local);
    static LocalTime ToLocal(UtcTime utc);
};

}  // namespace qv
