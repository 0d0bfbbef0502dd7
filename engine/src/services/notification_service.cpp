/*
 * Keeps reminders in a JSON file, shows the due ones and later closes them. While the game runs,
 * BeginFrame shows them through ShowDue; Commit hands their times to a scheduler instead, and the
 * frame checks then rest until CancelAllScheduled. The desktop connection is made on another
 * thread and adopted by Connected once it is ready, so work that comes earlier is put off or noted
 * as owed. PostDueReminders uses the same file through an object of its own, which is why
 * DismissAllDisplayed reads the shown ids back from disk.
 */
#include "engine/services/notification_service.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/session_bus.h"

namespace qv {
namespace {

constexpr const char* BUS_NAME = "org.freedesktop.Notifications";
constexpr const char* BUS_PATH = "/org/freedesktop/Notifications";
constexpr int CALL_TIMEOUT_MS = 1000;
constexpr const char* APP_NAME = "Quorvane";

class DbusPresenter : public NotificationPresenter {
  public:
    explicit DbusPresenter(DBusConnection* connection) : bus_(connection) {}
    ~DbusPresenter() override {
        // libdbus allows closing only a private connection, so the one passed in must not be
        // shared. The unref then drops the reference this class owns.
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }

    std::optional<uint32_t> Show(const LocalNotification& n) override {
        DBusMessage* call = dbus_message_new_method_call(BUS_NAME, BUS_PATH, BUS_NAME, "Notify");
        if (!call) return std::nullopt;
        const char* app = APP_NAME;
        const char* icon = n.smallIcon.c_str();
        const char* summary = n.title.c_str();
        const char* body = n.body.c_str();
        // In the desktop notification protocol 0 replaces no earlier notification, and -1 leaves
        // the expiry to the server.
        dbus_uint32_t replaces = 0;
        dbus_int32_t expires = -1;
        DBusMessageIter args, actions, hints;
        dbus_message_iter_init_append(call, &args);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
        // Notify's signature includes the actions and hints even when there are none, so both
        // containers are opened and closed empty.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
        dbus_message_iter_close_container(&args, &actions);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
        dbus_message_iter_close_container(&args, &hints);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);
        DBusMessage* reply = Call(call);
        if (!reply) return std::nullopt;
        dbus_uint32_t id = 0;
        DBusError error;
        dbus_error_init(&error);
        const bool read = dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_error_free(&error);
        dbus_message_unref(reply);
        if (!read) return std::nullopt;
        return id;
    }

    void Close(uint32_t id) override {
        DBusMessage* call = dbus_message_new_method_call(BUS_NAME, BUS_PATH, BUS_NAME, "CloseNotification");
        if (!call) return;
        dbus_uint32_t value = id;
        dbus_message_append_args(call, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
        if (DBusMessage* reply = Call(call)) dbus_message_unref(reply);
    }

  private:
    // Uses up the caller's reference to the message, whatever the outcome, and returns a reply the
    // caller must unref, or null. It blocks the calling thread for up to a second. Only the first
    // failure is logged, so a silent desktop does not fill the log.
    DBusMessage* Call(DBusMessage* call) {
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_, call, CALL_TIMEOUT_MS, &error);
        dbus_message_unref(call);
        if (!reply && !warned_) {
            warned_ = true;
            Log::Warning(std::string("notifications: the desktop did not take a notification: ") +
                         (error.message ? error.message : "no answer"));
        }
        dbus_error_free(&error);
        return reply;
    }

    DBusConnection* bus_;
    bool warned_ = false;
};

class LogPresenter : public NotificationPresenter {
  public:
    std::optional<uint32_t> Show(const LocalNotification& n) override {
        Log::Info("notification (not shown without a display): " + n.title + ": " + n.body);
        // Ids count up from 1, so a logged reminder is recorded as shown just like a real one.
        return ++next_;
    }
    void Close(uint32_t) override {}

  private:
    uint32_t next_ = 0;
};

}  // namespace

std::unique_ptr<NotificationPresenter> ConnectDesktopNotifications(const std::string& address,
                                                                   std::string& error) {
    DBusConnection* bus = OpenSessionBus(address, error);
    if (!bus) return nullptr;
    return std::make_unique<DbusPresenter>(bus);
}

std::unique_ptr<NotificationPresenter> LogNotifications() {
    return std::make_unique<LogPresenter>();
}

DesktopNotifications::DesktopNotifications(std::string scheduleFile,
                                           std::unique_ptr<NotificationPresenter> presenter, Clock clock)
    : file_(std::move(scheduleFile)), presenter_(std::move(presenter)), clock_(clock) {
    Load();
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::SetScheduler(std::unique_ptr<ReminderScheduler> scheduler) {
    scheduler_ = std::move(scheduler);
}

void DesktopNotifications::ConnectLater(std::future<Desktop> desktop) {
    connecting_ = std::move(desktop);
}

// Tells whether presenter_ and scheduler_ may be used. An invalid future means there is nothing to
// wait for: none was given, or get() has already used it up. With wait false this only polls, so a
// frame is not held up by a slow bus.
bool DesktopNotifications::Connected(bool wait) {
    if (!connecting_.valid()) return true;
    if (!wait && connecting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Desktop desktop = connecting_.get();
    for (const std::string& note : desktop.notes) Log::Info(note);
    // With the log as fallback, presenter_ is not null from here on, and callers use it without a
    // check.
    presenter_ = desktop.presenter ? std::move(desktop.presenter) : LogNotifications();
    scheduler_ = std::move(desktop.scheduler);
    // Makes up for calls that came before the connection. Clearing comes first, before a Commit
    // that waited here can set new timers.
    if (clearOwed_ && scheduler_) scheduler_->Clear();
    clearOwed_ = false;
    for (uint32_t id : closeOwed_) presenter_->Close(id);
    closeOwed_.clear();
    return true;
}

std::time_t DesktopNotifications::Now() const {
    return clock_ ? clock_() : std::time(nullptr);
}

void DesktopNotifications::Initialize(const std::vector<NotificationChannelInfo>& channels) {
    channels_ = channels;
    initialized_ = true;
}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
    pending_.push_back(notification);
    Save();
}

void DesktopNotifications::CancelAllScheduled() {
    pending_.clear();
    Save();
    if (!Connected(false))
        clearOwed_ = true;
    else if (scheduler_)
        scheduler_->Clear();
    // The timers no longer stand in for the frame checks, so BeginFrame must show reminders again.
    handedOver_ = false;
}

void DesktopNotifications::Commit() {
    // Waits, because the scheduler arrives with the connection. Without one, handedOver_ is left
    // alone and reminders still come from the frame checks.
    Connected(true);
    if (!scheduler_) return;
    // The timers show them from now on, so that no reminder comes twice while the game is in the
    // background.
    handedOver_ = true;
    std::vector<std::time_t> moments;
    for (const LocalNotification& n : pending_) moments.push_back(n.deliverAt);
    scheduler_->Schedule(moments);
}

void DesktopNotifications::DismissAllDisplayed() {
    // Those a timer's run showed meanwhile are in the file.
    std::vector<uint32_t> shown = std::move(shown_);
    shown_.clear();
    // Load adds to both lists, so they are emptied first. The pending list in memory then replaces
    // the one from the file, while the shown ids are merged: 3 and 4 in memory with 4 and 7 in the
    // file give 4, 7, 3.
    std::vector<LocalNotification> pending = std::move(pending_);
    pending_.clear();
    Load();
    pending_ = std::move(pending);
    for (uint32_t id : shown)
        if (std::find(shown_.begin(), shown_.end(), id) == shown_.end()) shown_.push_back(id);
    if (Connected(false))
        for (uint32_t id : shown_) presenter_->Close(id);
    else
        closeOwed_.insert(closeOwed_.end(), shown_.begin(), shown_.end());
    // Noted before the list is cleared; the file needs rewriting only if it could still hold ids
    // that are now dealt with.
    const bool had = !shown_.empty();
    shown_.clear();
    if (had) Save();
}

void DesktopNotifications::BeginFrame(Engine&) {
    if (handedOver_) return;
    const std::time_t now = Now();
    // The clock counts whole seconds, so the list is looked through once a second rather than on
    // every frame.
    if (now == lastCheck_) return;
    lastCheck_ = now;
    ShowDue();
}

void DesktopNotifications::ShowDue() {
    if (!Connected(false)) return;  // they are shown at a later check
    const std::time_t now = Now();
    bool changed = false;
    // A reminder due at 100 is shown when the clock reads 100, as only later ones are kept. It
    // leaves the list even if Show returns no id, so a failed one is not tried again. The iterator
    // advances by itself only when nothing is erased, since erase returns the next element.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->deliverAt > now) {
            ++it;
            continue;
        }
        // Kept in the file too: what a run of `--notify` showed is closed when the player returns.
        if (auto id = presenter_->Show(*it)) shown_.push_back(*id);
        it = pending_.erase(it);
        changed = true;
    }
    if (changed) Save();
}

// Adds to pending_ and shown_ without clearing them. A file that cannot be opened counts as an
// empty schedule, and parsing with exceptions off reports bad JSON as a discarded value.
void DesktopNotifications::Load() {
    std::ifstream in(file_);
    if (!in) return;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("pending") || !j["pending"].is_array()) {
        Log::Warning("notifications: " + file_ + " is not a schedule; it starts empty");
        return;
    }
    if (j.contains("shown") && j["shown"].is_array())
        for (const auto& id : j["shown"])
            if (id.is_number_unsigned()) shown_.push_back(id.get<uint32_t>());
    for (const auto& n : j["pending"]) {
        // A missing time reads as null here, so one test covers both absent and mistyped values.
        // The lookup of the time below relies on it, because [] on a const json needs the key to
        // exist.
        if (!n.is_object() || !n.value("at", nlohmann::json()).is_number_integer()) continue;
        pending_.push_back({n.value("title", ""), n.value("body", ""), n.value("group", ""),
                            static_cast<std::time_t>(n["at"].get<int64_t>()), n.value("smallIcon", ""),
                            n.value("largeIcon", "")});
    }
}

void DesktopNotifications::Save() const {
    if (file_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const LocalNotification& n : pending_)
        list.push_back({{"title", n.title},
                        {"body", n.body},
                        {"group", n.group},
                        {"at", static_cast<int64_t>(n.deliverAt)},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon}});
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    // Writing beside the file and renaming over it means that a reader, such as a run of
    // PostDueReminders, finds the old list or the new one and not half of one. The inner block
    // closes the stream before the rename.
    const std::string temp = file_ + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"pending", list}, {"shown", shown_}}.dump(1);
        if (!out) return;
    }
    std::filesystem::rename(temp, file_, ec);
}

namespace {

std::string ScheduleFile(const std::string& profileDir) {
    return profileDir + "/notifications.json";
}

// On Linux this link names the running executable; an empty string means it could not be read.
std::string ThisProgram() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace

// A headless run gets the log presenter and no future, so Connected is true from the start.
// Otherwise presenter_ stays null until the background task's result is adopted.
void InstallNotifications(Engine& engine, const std::string& profileDir, bool headless) {
    auto notifications = std::make_unique<DesktopNotifications>(ScheduleFile(profileDir),
                                                                headless ? LogNotifications() : nullptr);
    if (!headless) {
        std::error_code ec;
        const std::string profile = std::filesystem::absolute(profileDir, ec).lexically_normal().string();
        // The task captures its own copy of the path, as it can outlast this call. It leaves its
        // messages in notes, which Connected logs on the thread that adopts the result.
        notifications->ConnectLater(std::async(std::launch::async, [profile] {
            DesktopNotifications::Desktop desktop;
            std::string error;
            desktop.presenter = ConnectDesktopNotifications("", error);
            if (!desktop.presenter)
                desktop.notes.push_back("notifications: no desktop session bus (" + error +
                                        "); reminders go to the log");
            desktop.scheduler = UserTimers::Connect({UserUnitDirectory(), ThisProgram(), profile, ""}, error);
            if (!desktop.scheduler)
                desktop.notes.push_back(
                    "notifications: reminders due after the game has quit need the user's systemd (" + error +
                    "); they wait for the next start instead");
            return desktop;
        }));
    }
    engine.AddSystem(std::move(notifications));
}

// Connects before reading the schedule, so without a bus the reminders stay in the file. True
// means that at least one left the list, even if the desktop refused it: three before and two
// after gives true.
bool PostDueReminders(const std::string& profileDir, const std::string& busAddress,
                      DesktopNotifications::Clock clock) {
    std::string error;
    auto presenter = ConnectDesktopNotifications(busAddress, error);
    if (!presenter) {
        Log::Warning("notifications: no desktop session bus (" + error + "); the due reminders stay");
        return false;
    }
    DesktopNotifications notifications(ScheduleFile(profileDir), std::move(presenter), clock);
    const size_t before = notifications.scheduled().size();
    notifications.ShowDue();
    return notifications.scheduled().size() < before;
}

}  // namespace qv
