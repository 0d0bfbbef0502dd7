// Reminders: placed on their calendar days, scheduled when the game is left, shown on a private session bus
// when they fall due, and cleared when the player comes back.
#include "game/services/mobile_notification_manager.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/services/notification_service.h"
#include "engine/services/private_session_bus.h"
#include "engine/services/reminder_timers.h"
#include "game/ride_fixture.h"

namespace qv {
namespace {

// The local clock of a place with daylight saving: Central European time, summer time from the last Sunday
// of March (2026-03-29, 02:00 → 03:00).
class LocalZone {
  public:
    LocalZone() {
        // `had_` tells a TZ that was set to an empty string from one that was not set, which the
        // destructor has to restore differently.
        if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    ~LocalZone() {
        // The zone belongs to the whole process, so it is put back for the tests that follow;
        // `tzset` makes the C library read the variable again.
        had_ ? ::setenv("TZ", saved_.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }
    // Reads the process's current zone, so it gives Central European times only while a LocalZone
    // is alive. The month is 1 to 12 here and 0 to 11 in `tm`: March 2026 becomes year 126, month
    // 2.
    static std::time_t At(int year, int month, int day, int hour, int minute, int second = 0) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // Lets `mktime` decide whether summer time applies: 12:00 on 26 March is taken as UTC+1,
        // 12:00 on 31 March as UTC+2.
        t.tm_isdst = -1;
        return std::mktime(&t);
    }

  private:
    std::string saved_;
    bool had_ = false;
};

TEST(ReminderTimesTest, EachReminderKeepsItsTimeOfDayAcrossADaylightSavingWeek) {
    LocalZone zone;
    const std::vector<Vec2> times = {{12, 0}, {20, 0}};
    // Wednesday 25 March 2026, 20:30: today's times have passed; the clocks go forward on Sunday.
    const auto week = MobileNotificationManager::ReminderTimes(LocalZone::At(2026, 3, 25, 20, 30), 7, times);
    // Seven days of two times make 14, less the 12:00 and 20:00 of today, which are over at 20:30.
    // What is left runs from day 1, the 26th, to day 6, the 31st.
    ASSERT_EQ(week.size(), 12u);
    for (const ReminderTime& r : week) {
        std::tm local{};
        localtime_r(&r.at, &local);
        // Checked on the local clock because adding whole 24-hour steps would pass up to Saturday
        // and then give 13:00 and 21:00 from Sunday the 29th on.
        EXPECT_EQ(local.tm_hour, r.hour) << "day " << r.day;
        EXPECT_EQ(local.tm_min, 0) << "day " << r.day;
        EXPECT_EQ(local.tm_mday, 25 + r.day) << "day " << r.day;
    }
    EXPECT_EQ(week.front().at, LocalZone::At(2026, 3, 26, 12, 0));
    EXPECT_EQ(week.back().at, LocalZone::At(2026, 3, 31, 20, 0));

    struct Case {
        const char* what;
        std::time_t now;
        int days;
        std::vector<Vec2> times;
        size_t count;
    };
    // In the last row 24:00, -1:00 and 10:60 are dropped, and 10:30 is still ahead at 9:00, so two
    // days give two reminders. In the first row today's 12:00 still counts, though it is only half
    // a minute away.
    const Case cases[] = {
        {"thirty seconds ahead", LocalZone::At(2026, 5, 4, 11, 59, 30), 1, {{12, 0}}, 1},
        {"no days", LocalZone::At(2026, 5, 4, 9, 0), 0, times, 0},
        {"no times", LocalZone::At(2026, 5, 4, 9, 0), 7, {}, 0},
        {"times out of range", LocalZone::At(2026, 5, 4, 9, 0), 2, {{24, 0}, {-1, 0}, {10, 60}, {10, 30}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileNotificationManager::ReminderTimes(c.now, c.days, c.times).size(), c.count) << c.what;
    // From 11:59:30 to 12:00:00: the seconds of the current time are neither dropped nor rounded.
    EXPECT_EQ(MobileNotificationManager::ReminderTimes(cases[0].now, 1, {{12, 0}})[0].at - cases[0].now, 30);
}

// The service takes its clock as a plain function, so the time it returns is kept outside the
// tests. It carries over from one test to the next, and a test that uses the clock sets it first.
std::time_t fakeNow = 0;
std::time_t FakeClock() {
    return fakeNow;
}

// What the game asks of the desktop, kept by the fakes below.
struct DesktopCalls {
    int shown = 0;
    int clears = 0;
    std::vector<uint32_t> closed;
};

class FakePresenter : public NotificationPresenter {
  public:
    explicit FakePresenter(DesktopCalls& calls) : calls_(calls) {}
    // Ids count up from 100, so they can't be mistaken for the 7 that the file lists as shown
    // earlier.
    std::optional<uint32_t> Show(const LocalNotification&) override { return 100 + calls_.shown++; }
    void Close(uint32_t id) override { calls_.closed.push_back(id); }

  private:
    DesktopCalls& calls_;
};

class FakeScheduler : public ReminderScheduler {
  public:
    explicit FakeScheduler(DesktopCalls& calls) : calls_(calls) {}
    void Schedule(const std::vector<std::time_t>&) override {}
    void Clear() override { ++calls_.clears; }

  private:
    DesktopCalls& calls_;
};

// A window reaches the desktop on another thread while it starts: what the game cancels and closes before
// the connection arrives is done when it does, and a reminder falls due meanwhile is shown then.
TEST(DesktopNotificationsTest, WhatIsAskedBeforeTheDesktopIsReachedIsDoneWhenItIs) {
    namespace fs = std::filesystem;
    // A writable array, since `mkdtemp` puts the name it picked in place of the X's.
    char dir[] = "/tmp/qv-desktop-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string file = (fs::path(dir) / "notifications.json").string();
    std::ofstream(file) << R"({"pending": [], "shown": [7]})";  // one a reminder timer showed
    fakeNow = 1000;
    // Declared before the service, which comes to own the fakes that refer to it, so it outlives
    // them.
    DesktopCalls calls;
    DesktopNotifications service(file, nullptr, &FakeClock);
    // The test takes the part of the connecting thread: until `set_value` below, the service has a
    // future that is not ready and no presenter.
    std::promise<DesktopNotifications::Desktop> desktop;
    service.ConnectLater(desktop.get_future());

    // The order matters. The reminder is scheduled after the cancel, so when the held-back cancel
    // is finally carried out it must clear the old timers without taking this reminder with it.
    service.CancelAllScheduled();
    service.DismissAllDisplayed();
    LocalNotification due;
    due.title = "Come back";
    // Due at exactly the current time, which already counts as due.
    due.deliverAt = fakeNow;
    service.Schedule(due);
    service.ShowDue();
    EXPECT_EQ(calls.clears, 0);
    EXPECT_TRUE(calls.closed.empty());
    EXPECT_EQ(service.scheduled().size(), 1u) << "not shown before there is a desktop to show it on";

    DesktopNotifications::Desktop reached;
    reached.presenter = std::make_unique<FakePresenter>(calls);
    reached.scheduler = std::make_unique<FakeScheduler>(calls);
    desktop.set_value(std::move(reached));
    // The only call made after the desktop arrives, so it has to take the desktop over, do the
    // held-back clear and close, and show the reminder.
    service.ShowDue();
    EXPECT_EQ(calls.clears, 1) << "the timers of the last run are cleared";
    EXPECT_EQ(calls.closed, std::vector<uint32_t>{7}) << "what the timer showed is closed";
    EXPECT_EQ(calls.shown, 1);
    EXPECT_TRUE(service.scheduled().empty());
    fs::remove_all(dir);
}

class NotificationsTest : public RideFixture {};

TEST_F(NotificationsTest, RemindersAreScheduledOnLeavingShownWhenDueAndClearedOnReturn) {
    PrivateSessionBus bus;
    if (!bus.running()) GTEST_SKIP() << "dbus-daemon is not installed";
    RecordingNotificationDaemon daemon(bus.address());
    ASSERT_TRUE(daemon.serving());
    std::string error;
    auto presenter = ConnectDesktopNotifications(bus.address(), error);
    ASSERT_TRUE(presenter) << error;
    fakeNow = std::time(nullptr);
    const std::string file = (root / "profile" / "notifications.json").string();
    auto* service =
        engine->AddSystem(std::make_unique<DesktopNotifications>(file, std::move(presenter), &FakeClock));
    auto* reminders = home->CreateObject("Reminders")->AddComponent<MobileNotificationManager>();
    reminders->hourNotification = {{12, 0}, {20, 0}};
    reminders->notificationContents = {{"Come back", "Map 2 is waiting"}};
    engine->RunFrames(1);
    EXPECT_TRUE(service->initialized());

    engine->SendApplicationPause(true);
    // Two times a day over seven days give 14 before noon, 13 between noon and 20:00 and 12 after
    // that, depending on when the test is run.
    const size_t scheduled = service->scheduled().size();
    EXPECT_GE(scheduled, 12u);
    EXPECT_LE(scheduled, 14u);
    EXPECT_TRUE(Logged("ScheduleNotification Map 2 is waiting"));
    // The schedule is kept in the profile.
    EXPECT_EQ(DesktopNotifications(file, LogNotifications(), &FakeClock).scheduled().size(), scheduled);

    // The game runs on in the background past the first reminder's moment.
    fakeNow = service->scheduled().front().deliverAt;
    // Only one falls due, as the next reminder is at least eight hours later.
    engine->RunFrames(1);
    ASSERT_EQ(daemon.shown().size(), 1u);
    EXPECT_EQ(daemon.shown()[0].summary, "Come back");
    EXPECT_EQ(daemon.shown()[0].body, "Map 2 is waiting");
    EXPECT_EQ(service->scheduled().size(), scheduled - 1);

    engine->SendApplicationPause(false);
    EXPECT_TRUE(service->scheduled().empty());
    EXPECT_EQ(daemon.closed(), std::vector<uint32_t>{daemon.shown()[0].id}) << "the shown one is removed";
}

// Runs the game's program as a user timer does, on the private bus, with its log kept in `stateDir`.
int RunProgram(const std::vector<std::string>& args, const std::string& busAddress,
               const std::string& stateDir) {
    // The program gets these variables and HOME, nothing else of the test's environment, so it
    // can't reach the real session bus, and it needs neither a screen nor a sound device.
    std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + busAddress, "XDG_STATE_HOME=" + stateDir,
                                    "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
    if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    std::vector<char*> argv, envp;
    // `posix_spawn` wants pointers to non-const characters but leaves the strings alone. The
    // pointers lead into `args` and `env`, which must stay unchanged until the call; both lists
    // end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    // `args` must not be empty: its first entry is the program's path, used as it is without a
    // search through PATH.
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and gives -1, like one that did not start, so a
    // caller that expects 0 fails on both.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(NotificationsTest, AfterTheGameHasQuitUserTimersRunItToPostThemAndTheNextStartClearsThem) {
    namespace fs = std::filesystem;
    PrivateSessionBus bus;
    if (!bus.running()) GTEST_SKIP() << "dbus-daemon is not installed";
    RecordingNotificationDaemon daemon(bus.address());
    RecordingUserSystemd systemd(bus.address());
    ASSERT_TRUE(daemon.serving() && systemd.serving());
    const fs::path profile = root / "profile", units = root / "config" / "systemd" / "user";
    const std::string file = (profile / "notifications.json").string();
    // Sets up a service as one start of the game would. The file, the bus and the unit directory
    // are the same at each call, so a second call stands for the next run on the same profile.
    auto desktop = [&](DesktopNotifications::Clock clock) {
        std::string error;
        auto service = std::make_unique<DesktopNotifications>(
            file, ConnectDesktopNotifications(bus.address(), error), clock);
        service->SetScheduler(
            UserTimers::Connect({units.string(), QV_APP_PATH, profile.string(), bus.address()}, error));
        EXPECT_TRUE(service->hasScheduler()) << error;
        return service;
    };
    auto timerCount = [&] {
        size_t n = 0;
        std::error_code ec;
        // With the error code given, a directory that does not exist counts as zero timers instead
        // of throwing.
        for (const auto& f : fs::directory_iterator(units, ec)) n += f.path().extension() == ".timer";
        return n;
    };
    fakeNow = std::time(nullptr);
    auto* service = engine->AddSystem(desktop(&FakeClock));
    auto* reminders = home->CreateObject("Reminders")->AddComponent<MobileNotificationManager>();
    reminders->hourNotification = {{12, 0}, {20, 0}};
    reminders->notificationContents = {{"Come back", "Map 2 is waiting"}};
    engine->RunFrames(1);

    engine->SendApplicationPause(true);
    EXPECT_EQ(timerCount(), service->scheduled().size());
    // Without a scheduler, as in the test above, this same step makes the game show the reminder
    // itself.
    fakeNow = service->scheduled().front().deliverAt;
    engine->RunFrames(1);
    EXPECT_TRUE(daemon.shown().empty()) << "in the background the timers show them, not the game as well";

    engine->SendApplicationQuit();
    const size_t scheduled = service->scheduled().size();
    ASSERT_GE(scheduled, 12u);
    // Quitting schedules again after the pause has done so. A second set added beside the first
    // would double the count, 24 instead of 12.
    EXPECT_EQ(timerCount(), scheduled) << "one set of timers after a pause and a quit";
    const std::vector<std::string> calls = systemd.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "StartUnit quorvane-reminder-0.timer replace"),
              calls.end());

    // The first timer fires: its service runs the game's program, which posts what is due by now.
    nlohmann::json schedule = nlohmann::json::parse(std::ifstream(file));
    // The program is a process of its own and doesn't see `fakeNow`, so the first entry is moved
    // to a second before the real time. The others stay in the future and must not be posted.
    schedule["pending"][0]["at"] = static_cast<int64_t>(std::time(nullptr)) - 1;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(file) << schedule.dump();
    ASSERT_EQ(RunProgram({QV_APP_PATH, "--notify", "--profile", profile.string()}, bus.address(),
                         (root / "state").string()),
              0);
    ASSERT_EQ(daemon.shown().size(), 1u);
    EXPECT_EQ(daemon.shown()[0].body, "Map 2 is waiting");
    // Read afresh from the file, because it was the other process that took the posted entry off
    // the schedule.
    EXPECT_EQ(DesktopNotifications(file, LogNotifications()).scheduled().size(), scheduled - 1);

    // The player starts the game again.
    auto next = desktop(nullptr);
    // This service has shown nothing itself: it can know the id to close only from what the
    // program left in the profile.
    next->CancelAllScheduled();
    next->DismissAllDisplayed();
    EXPECT_EQ(timerCount(), 0u);
    // The service unit that the timers share goes as well, not just the timers.
    EXPECT_FALSE(fs::exists(units / UserTimers::ServiceName()));
    EXPECT_EQ(daemon.closed(), std::vector<uint32_t>{daemon.shown()[0].id})
        << "what the timer showed is removed";
}

TEST(NotificationBusTest, WithoutABusThereIsNoPresenterAndAReason) {
    std::string error;
    // No socket exists at this path, so connecting fails; the caller gets an empty result and a
    // text, not an exception.
    EXPECT_FALSE(ConnectDesktopNotifications("unix:path=/nonexistent/qv_bus", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qv
