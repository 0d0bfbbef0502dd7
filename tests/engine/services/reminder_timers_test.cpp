// Reminders after the game has quit: user timers written into a private folder and handed to a stand-in
// for the user's systemd on a private session bus.
#include "engine/services/reminder_timers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/private_session_bus.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a missing unit shows up as a failed
// comparison.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReminderTimersTest : public ::testing::Test {
  protected:
    ReminderTimersTest() {
        dir = fs::temp_directory_path() / ("qv_timers_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    ~ReminderTimersTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ReminderTimersTest, EachMomentGetsAStartedTimerAndClearingTakesThemAllAway) {
    PrivateSessionBus bus;
    if (!bus.running()) GTEST_SKIP() << "dbus-daemon is not installed";
    std::string error;
    // Nobody owns systemd's name on this bus yet, so Connect must fail and say what it misses.
    EXPECT_FALSE(UserTimers::Connect({dir.string(), "/usr/games/quorvane", "/p", bus.address()}, error))
        << "a bus without systemd on it";
    EXPECT_NE(error.find("systemd"), std::string::npos) << error;

    RecordingUserSystemd systemd(bus.address());
    ASSERT_TRUE(systemd.serving());
    // A dollar sign in the program's path is refused, while the profile below may contain one:
    // there it is an argument and can be escaped.
    EXPECT_FALSE(UserTimers::Connect({dir.string(), "/home/ann/$HOME/quorvane", "/p", bus.address()}, error))
        << "systemd would not start it";
    // Paths as players have them: spaces, and what a unit file would otherwise expand or end at.
    const std::string program = "/home/ann/Games 100%/quorvane";
    const std::string profile = "/home/ann/My \"$HOME\" 50%/quorvane";
    auto timers =
        UserTimers::Connect({(dir / "systemd" / "user").string(), program, profile, bus.address()}, error);
    ASSERT_TRUE(timers) << error;
    const std::time_t first = 1806195600;  // 2027-03-28 01:00:00 UTC, the night Europe's clocks go forward
    // Out of order and with a duplicate on purpose: the three moments must become two timers,
    // number 0 for the earlier and number 1 for the day after.
    timers->Schedule({first + 86400, first, first});

    const fs::path units = dir / "systemd" / "user";
    // In the expected text each percent and dollar sign is doubled and each inner quote has a
    // backslash, so systemd reads back the original paths.
    EXPECT_EQ(Read(units / UserTimers::ServiceName()),
              "[Unit]\nDescription=Quorvane reminders that are due\n\n[Service]\nType=oneshot\n"
              "ExecStart=\"/home/ann/Games 100%%/quorvane\" --notify --profile "
              "\"/home/ann/My \\\"$$HOME\\\" 50%%/quorvane\"\n");
    const std::string timer0 = Read(units / "quorvane-reminder-0.timer");
    // The moment is written with its zone, so a change of the local clocks cannot shift it.
    EXPECT_NE(timer0.find("OnCalendar=2027-03-28 01:00:00 UTC\n"), std::string::npos) << timer0;
    EXPECT_NE(timer0.find("Unit=quorvane-reminder-notify.service\n"), std::string::npos) << timer0;
    EXPECT_NE(Read(units / "quorvane-reminder-1.timer").find("OnCalendar=2027-03-29 01:00:00 UTC\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(units / "quorvane-reminder-2.timer")) << "one timer a moment";
    EXPECT_EQ(
        systemd.calls(),
        (std::vector<std::string>{
            "Reload", "EnableUnitFiles quorvane-reminder-0.timer quorvane-reminder-1.timer",
            "StartUnit quorvane-reminder-0.timer replace", "StartUnit quorvane-reminder-1.timer replace"}));

    systemd.Forget();
    timers->Clear();
    // Taking down runs the other way: the timers are stopped and disabled first, and Reload comes
    // last.
    EXPECT_EQ(systemd.calls(),
              (std::vector<std::string>{
                  "StopUnit quorvane-reminder-0.timer replace", "StopUnit quorvane-reminder-1.timer replace",
                  "DisableUnitFiles quorvane-reminder-0.timer quorvane-reminder-1.timer", "Reload"}));
    // The service file must go as well as the timers; the folder itself stays.
    EXPECT_TRUE(fs::is_empty(units));
    systemd.Forget();
    timers->Schedule({});
    EXPECT_TRUE(systemd.calls().empty()) << "nothing to schedule, nothing to clear: systemd is left alone";
}

TEST(UnitWordTest, QuotesWhatAUnitFileWouldOtherwiseReadAsSyntax) {
    EXPECT_EQ(QuoteUnitWord("/usr/bin/quorvane"), "\"/usr/bin/quorvane\"");
    // Backslash and quote get a backslash in front, percent and dollar sign are doubled, and the
    // whole word is wrapped in quotes.
    EXPECT_EQ(QuoteUnitWord("a\\b\"c%d$e"), "\"a\\\\b\\\"c%%d$$e\"");
    // Control characters become a backslash, x and two hex digits. The b after 0a belongs to the
    // word "break", not to the escape.
    EXPECT_EQ(QuoteUnitWord("line\nbreak\t"), "\"line\\x0abreak\\x09\"");
}

}  // namespace
}  // namespace qv
