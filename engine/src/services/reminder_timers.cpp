/*
 * Turns a list of reminder moments into systemd user timers, so that systemd starts the program
 * with --notify at those moments whether or not the game is running. Connect checks the setup and
 * opens the bus. Schedule then clears the old timers, writes one service and one timer per moment,
 * and has systemd reload, enable and start them. The unit files on disk are the only record of
 * what is scheduled: Clear finds them by name prefix, so timers from an earlier run are replaced
 * too.
 */
#include "engine/services/reminder_timers.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/log.h"
#include "engine/settings.h"
#include "services/session_bus.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr const char* SYSTEMD = "org.freedesktop.systemd1";
constexpr const char* SYSTEMD_PATH = "/org/freedesktop/systemd1";
constexpr const char* MANAGER = "org.freedesktop.systemd1.Manager";
constexpr int CALL_TIMEOUT_MS = 3000;

// Moment 0 gives "1970-01-01 00:00:00 UTC".
std::string CalendarMoment(std::time_t moment) {
    // In UTC: a local wall time can be ambiguous or missing on the night the clocks change, a moment in
    // UTC never is. The moment itself was already placed on its local calendar day.
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Appends one argument, an array of strings. An empty vector still appends an empty array, so the
// call keeps its signature. The array must be closed before the next argument goes into args.
void AppendStrings(DBusMessageIter& args, const std::vector<std::string>& strings) {
    DBusMessageIter list;
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list);
    for (const std::string& s : strings) {
        // libdbus takes the address of the value, which for a string is a pointer to the char
        // pointer, so the pointer needs a variable of its own.
        const char* c = s.c_str();
        dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &c);
    }
    dbus_message_iter_close_container(&args, &list);
}

}  // namespace

// Owns the private bus connection. The warned flag is shared by the calls made through it, so
// after one logged failure later ones stay silent.
struct UserTimers::Bus {
    DBusConnection* connection = nullptr;
    bool warned = false;

    ~Bus() {
        if (!connection) return;
        // libdbus wants a private connection closed before its last reference goes.
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }

    // Calls a method of systemd's manager; false (logged once) when it fails.
    bool Call(const char* method, const std::function<void(DBusMessageIter&)>& append, bool quiet = false) {
        DBusMessage* call = dbus_message_new_method_call(SYSTEMD, SYSTEMD_PATH, MANAGER, method);
        if (!call) return false;
        DBusMessageIter args;
        dbus_message_iter_init_append(call, &args);
        if (append) append(args);
        DBusError error;
        dbus_error_init(&error);
        // Blocks the calling thread until the answer or the timeout. Clear and Schedule make one
        // call per timer, so waits add up: five unanswered calls take 15 seconds. An error answer
        // comes back as a null reply with the error filled in.
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(connection, call, CALL_TIMEOUT_MS, &error);
        dbus_message_unref(call);
        // A quiet failure neither logs nor uses up the single warning.
        if (!reply && !quiet && !warned) {
            warned = true;
            Log::Warning(std::string("reminders: the user's systemd refused ") + method + ": " +
                         (error.message ? error.message : "no answer"));
        }
        // Freed only after the log line has used its message; freeing an error that was never set
        // does nothing.
        dbus_error_free(&error);
        if (!reply) return false;
        dbus_message_unref(reply);
        return true;
    }
};

// Makes one word of a systemd command line that reads back as exactly the given text. Systemd
// expands "%" as a specifier and "$" as a variable, and doubling makes them literal: /a b/50%
// becomes "/a b/50%%" with its quotes.
std::string QuoteUnitWord(const std::string& word) {
    std::string out = "\"";
    // Unsigned, because UTF-8 bytes from 0x80 up would be negative as signed chars and fall into
    // the control character case below.
    for (const unsigned char c : word) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '%':
                out += "%%";
                break;
            case '$':
                out += "$$";
                break;
            default:
                // A raw newline would end the unit file's line early; it is written as \x0a
                // instead.
                if (c < 0x20 || c == 0x7f) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string UserUnitDirectory() {
    // The parent of the game's own configuration folder is the user's configuration home.
    const std::string config = UserDirectory("CONFIG");
    // With a configuration folder of /home/u/.config/game this gives /home/u/.config/systemd/user.
    // Connect refuses an empty directory.
    return config.empty() ? std::string() : (fs::path(config).parent_path() / "systemd" / "user").string();
}

bool UserTimers::CanStart(const std::string& program) {
    // systemd refuses these in the program of a command line, quoted or not.
    if (program.empty() || program.front() != '/') return false;
    // Spaces and "%" may pass, since QuoteUnitWord can express them.
    for (const unsigned char c : program)
        if (c < 0x20 || c == 0x7f || c == '$' || c == '"' || c == '\\' || c == '\'') return false;
    return true;
}

// Returns nullptr with the reason in error when timers cannot be used. The setup is checked before
// the bus is touched.
std::unique_ptr<UserTimers> UserTimers::Connect(UserTimerSetup setup, std::string& error) {
    if (setup.unitDir.empty()) {
        error = "no configuration folder to write timers into";
        return nullptr;
    }
    if (!CanStart(setup.executable)) {
        error = "the game's program '" + setup.executable + "' has a path a timer cannot start";
        return nullptr;
    }
    // Held by a unique_ptr from the start, so each early return below also closes the connection.
    auto bus = std::make_unique<Bus>();
    bus->connection = OpenSessionBus(setup.busAddress, error);
    if (!bus->connection) return nullptr;
    DBusError e;
    dbus_error_init(&e);
    // A session bus can exist without a user systemd on it. A failed query also returns false and
    // counts as absent.
    const bool present = dbus_bus_name_has_owner(bus->connection, SYSTEMD, &e);
    dbus_error_free(&e);
    if (!present) {
        error = "no user systemd on the session bus";
        return nullptr;
    }
    return std::unique_ptr<UserTimers>(new UserTimers(std::move(setup), std::move(bus)));
}

UserTimers::UserTimers(UserTimerSetup setup, std::unique_ptr<Bus> bus)
    : setup_(std::move(setup)), bus_(std::move(bus)) {}

// Defined here, where Bus is a complete type, as the unique_ptr needs to delete it.
UserTimers::~UserTimers() = default;

std::string UserTimers::ServiceUnit() const {
    // The program's path has no "$" (CanStart), so only its "%" need doubling, as QuoteUnitWord does.
    return "[Unit]\n"
           "Description=Quorvane reminders that are due\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" +
           QuoteUnitWord(setup_.executable) + " --notify --profile " + QuoteUnitWord(setup_.profileDir) +
           "\n";
}

// The moment carries a full date, so the timer elapses once. Systemd may otherwise delay a timer
// by up to a minute, which AccuracySec narrows to a second. EnableUnitFiles acts on the WantedBy
// line.
std::string UserTimers::TimerUnit(std::time_t moment, const std::string& serviceName) {
    return "[Unit]\n"
           "Description=Quorvane reminder\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=" +
           CalendarMoment(moment) +
           "\n"
           "AccuracySec=1s\n"
           "Unit=" +
           serviceName +
           "\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

// Shares the timers' prefix but not their extension, so OurTimers does not list it and Clear
// removes it separately.
std::string UserTimers::ServiceName() {
    return std::string(UNIT_PREFIX) + "notify.service";
}

std::vector<std::string> UserTimers::OurTimers() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(setup_.unitDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(UNIT_PREFIX, 0) == 0 && entry.path().extension() == ".timer") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The order matters: timers are stopped and disabled while their files still exist, then the files
// go, and the reload makes systemd forget them.
void UserTimers::Clear() {
    const std::vector<std::string> timers = OurTimers();
    if (timers.empty()) return;
    for (const std::string& timer : timers)
        bus_->Call(
            "StopUnit",
            [&](DBusMessageIter& args) {
                const char* name = timer.c_str();
                const char* mode = "replace";
                dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &name);
                dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &mode);
            },
            true);
    bus_->Call("DisableUnitFiles", [&](DBusMessageIter& args) {
        AppendStrings(args, timers);
        // False means the lasting configuration, not the one that is gone after a reboot; Schedule
        // enables with the same value.
        dbus_bool_t runtime = false;
        dbus_message_iter_append_basic(&args, DBUS_TYPE_BOOLEAN, &runtime);
    });
    std::error_code ec;
    for (const std::string& timer : timers) fs::remove(fs::path(setup_.unitDir) / timer, ec);
    fs::remove(fs::path(setup_.unitDir) / ServiceName(), ec);
    bus_->Call("Reload", {});
}

void UserTimers::Schedule(const std::vector<std::time_t>& moments) {
    Clear();
    // Drops duplicates and sorts: 300, 100, 300 becomes timer 0 for 100 and timer 1 for 300. An
    // empty list leaves everything cleared.
    const std::set<std::time_t> distinct(moments.begin(), moments.end());
    if (distinct.empty()) return;
    std::error_code ec;
    fs::create_directories(setup_.unitDir, ec);
    const std::string service = ServiceName();
    std::vector<std::string> timers;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream out(fs::path(setup_.unitDir) / name, std::ios::trunc);
        out << text;
        return static_cast<bool>(out);
    };
    // The service comes first, because every timer names it and none could do its work without it.
    if (!write(service, ServiceUnit())) {
        Log::Warning("reminders: cannot write timers into " + setup_.unitDir);
        return;
    }
    int index = 0;
    for (const std::time_t moment : distinct) {
        // The number advances even when the write fails, so names can have gaps; only names that
        // were written are enabled and started.
        const std::string timer = std::string(UNIT_PREFIX) + std::to_string(index++) + ".timer";
        if (write(timer, TimerUnit(moment, service))) timers.push_back(timer);
    }
    // Timer names are reused from one schedule to the next, so systemd must read the new files
    // before it enables and starts them.
    bus_->Call("Reload", {});
    // Enabled, so that a timer still comes after the player logs out and in again; started, for this
    // session.
    bus_->Call("EnableUnitFiles", [&](DBusMessageIter& args) {
        AppendStrings(args, timers);
        // With force, links left over from other units of the same name are replaced.
        dbus_bool_t runtime = false, force = true;
        dbus_message_iter_append_basic(&args, DBUS_TYPE_BOOLEAN, &runtime);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_BOOLEAN, &force);
    });
    for (const std::string& timer : timers)
        bus_->Call("StartUnit", [&](DBusMessageIter& args) {
            const char* name = timer.c_str();
            const char* mode = "replace";
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &name);
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &mode);
        });
    Log::Info("reminders: " + std::to_string(timers.size()) + " user timers in " + setup_.unitDir +
              " will post them after the game has quit");
}

}  // namespace qv
