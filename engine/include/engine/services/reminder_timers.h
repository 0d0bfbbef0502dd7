// Reminders that reach the player after the game has quit. On a Linux desktop the user's systemd is the
// scheduler: every moment gets a timer unit, and the service it starts, under $XDG_CONFIG_HOME/systemd/user,
// enabled and started over the session bus. At its moment the service runs `quorvane --notify --profile
// DIR`, which posts the reminders that are due over D-Bus and ends. Clearing stops, disables and removes
// every such unit.
//
// Nothing goes through a shell: the units are files the game writes, with the program and profile paths
// quoted for unit files, and systemd is asked over D-Bus.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// Whatever starts the game's reminders while it is not running.
class ReminderScheduler {
  public:
    virtual ~ReminderScheduler() = default;
    // Replaces every earlier schedule by one wake-up at each of the moments.
    virtual void Schedule(const std::vector<std::time_t>& moments) = 0;
    virtual void Clear() = 0;
};

struct UserTimerSetup {
    std::string unitDir;     // where the units are written: $XDG_CONFIG_HOME/systemd/user
    std::string executable;  // absolute path of the program the timers start
    std::string profileDir;  // absolute path of the profile whose schedule it reads
    std::string busAddress;  // empty: the user's session bus
};

class UserTimers : public ReminderScheduler {
  public:
    static constexpr const char* UNIT_PREFIX = "quorvane-reminder-";

    // Whether systemd starts a program at this absolute path (it refuses "$", quotes, backslashes and
    // control characters in it).
    static bool CanStart(const std::string& program);
    // The user's systemd on the bus, or nullptr with the reason (no bus, no systemd on it, a program path
    // it would not start).
    static std::unique_ptr<UserTimers> Connect(UserTimerSetup setup, std::string& error);
    ~UserTimers() override;

    void Schedule(const std::vector<std::time_t>& moments) override;
    void Clear() override;

    // The service every timer starts, and the texts of the units as written.
    static std::string ServiceName();
    std::string ServiceUnit() const;
    static std::string TimerUnit(std::time_t moment, const std::string& serviceName);

  private:
    struct Bus;
    UserTimers(UserTimerSetup setup, std::unique_ptr<Bus> bus);
    std::vector<std::string> OurTimers() const;

    UserTimerSetup setup_;
    std::unique_ptr<Bus> bus_;
};

// One word of a unit file's command line: double-quoted, with backslash, quote and control characters
// escaped, and "%" and "$" doubled so that systemd takes them literally.
std::string QuoteUnitWord(const std::string& word);

// $XDG_CONFIG_HOME/systemd/user (or ~/.config/systemd/user); empty without a home folder.
std::string UserUnitDirectory();

}  // namespace qv
