#include "engine/services/notification_service.h"

#include <dbus/dbus.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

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
        dbus_uint32_t replaces = 0;
        dbus_int32_t expires = -1;
        DBusMessageIter args, actions, hints;
        dbus_message_iter_init_append(call, &args);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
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
        return ++next_;
    }
    void Close(uint32_t) override {}

  private:
    uint32_t next_ = 0;
};

}  // namespace

std::unique_ptr<NotificationPresenter> ConnectDesktopNotifications(const std::string& address,
                                                                   std::string& error) {
    DBusError e;
    dbus_error_init(&e);
    DBusConnection* bus = nullptr;
    if (address.empty()) {
        bus = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
    } else if ((bus = dbus_connection_open_private(address.c_str(), &e)) && !dbus_bus_register(bus, &e)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        error = e.message ? e.message : "no session bus";
        dbus_error_free(&e);
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(bus, false);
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
}

void DesktopNotifications::DismissAllDisplayed() {
    for (uint32_t id : shown_) presenter_->Close(id);
    shown_.clear();
}

void DesktopNotifications::BeginFrame(Engine&) {
    const std::time_t now = Now();
    if (now == lastCheck_) return;
    lastCheck_ = now;
    ShowDue();
}

void DesktopNotifications::ShowDue() {
    const std::time_t now = Now();
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->deliverAt > now) {
            ++it;
            continue;
        }
        if (auto id = presenter_->Show(*it)) shown_.push_back(*id);
        it = pending_.erase(it);
        changed = true;
    }
    if (changed) Save();
}

void DesktopNotifications::Load() {
    std::ifstream in(file_);
    if (!in) return;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("pending") || !j["pending"].is_array()) {
        Log::Warning("notifications: " + file_ + " is not a schedule; it starts empty");
        return;
    }
    for (const auto& n : j["pending"]) {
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
    const std::string temp = file_ + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"pending", list}}.dump(1);
        if (!out) return;
    }
    std::filesystem::rename(temp, file_, ec);
}

void InstallNotifications(Engine& engine, const std::string& profileDir, bool headless) {
    std::unique_ptr<NotificationPresenter> presenter;
    if (!headless) {
        std::string error;
        presenter = ConnectDesktopNotifications("", error);
        if (!presenter)
            Log::Info("notifications: no desktop session bus (" + error + "); reminders go to the log");
    }
    if (!presenter) presenter = LogNotifications();
    Log::Info(
        "notifications: reminders due after the game has quit are kept in the profile and cleared at the "
        "next start; no session scheduler is set up to show them in between");
    engine.AddSystem(
        std::make_unique<DesktopNotifications>(profileDir + "/notifications.json", std::move(presenter)));
}

}  // namespace qv
