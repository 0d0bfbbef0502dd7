#include "game/core/stored_moment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace qv {
namespace {

using namespace std::chrono;
using LocalTime = StoredMoment::LocalTime;

// Runs the test in a chosen time zone and restores the machine's afterwards.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        saved_ ? setenv("TZ", saved_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

LocalTime Local(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return LocalTime(local_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s));
}

// 2024-01-01 00:00 UTC is 738885 days after 0001-01-01: 738885 * 86400 s * 10^7 ticks/s =
// 638396640000000000 ticks; with the top bit set the signed number is 638396640000000000 - 2^63.
TEST(StoredMoment, KnownInstantInSeveralZones) {
    struct Case {
        const char* zone;
        LocalTime local;
        const char* text;
    };
    const Case cases[] = {
        {"UTC0", Local(2024, 1, 1, 0, 0, 0), "-8584975396854775808"},
        {"<+03>-3", Local(2024, 1, 1, 3, 0, 0), "-8584975396854775808"},
        {"<-05>5", Local(2023, 12, 31, 19, 0, 0), "-8584975396854775808"},
        // Summer time: 14:00 in central Europe in July is 12:00 UTC (+ 182 days and 12 h from the above).
        {"CET-1CEST,M3.5.0,M10.5.0/3", Local(2024, 7, 1, 14, 0, 0), "-8584817716854775808"},
        // The first tick the number can hold.
        {"UTC0", Local(1, 1, 1, 0, 0, 0), "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneScope zone(c.zone);
        EXPECT_EQ(StoredMoment::Write(c.local), c.text);
        auto back = StoredMoment::Read(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.local);
    }
}

TEST(StoredMoment, NowRoundTripsToTheTick) {
    for (const char* zone : {"UTC0", "<+0530>-5:30", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        SCOPED_TRACE(zone);
        ZoneScope scope(zone);
        LocalTime now = StoredMoment::Now();
        std::string text = StoredMoment::Write(now);
        EXPECT_EQ(text[0], '-');
        auto back = StoredMoment::Read(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, now);
        EXPECT_EQ(StoredMoment::ToUtc(now), StoredMoment::ReadUtc(text).value());
    }
}

// The instant is what is kept: read in another zone, the same text shows that zone's wall clock.
TEST(StoredMoment, ReadingInAnotherZoneMovesTheLocalTime) {
    std::string text;
    {
        ZoneScope zone("<+03>-3");
        text = StoredMoment::Write(Local(2024, 1, 1, 3, 0, 0));
    }
    ZoneScope zone("<-05>5");
    EXPECT_EQ(StoredMoment::Read(text), Local(2023, 12, 31, 19, 0, 0));
}

TEST(StoredMoment, TextsThatAreNotMomentsAreReported) {
    for (const char* text : {"", "-", "abc", " -8584975396854775808", "-8584975396854775808 ",
                             "-8584975396854775808x", "638396640000000000",  // no local mark
                             "-99999999999999999999",                        // beyond 64 bits
                             "-4611686018427387905",                         // ticks past 9999
                             "1.5"}) {
        EXPECT_FALSE(StoredMoment::Read(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace qv
