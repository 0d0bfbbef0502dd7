// A private session bus for tests (a dbus-daemon of the test's own, on a socket in a temporary folder), a
// small notification service on it that records what arrives, as a desktop's notification daemon would
// receive it, and a stand-in for the user's systemd that records what it is asked.
#pragma once

#include <dbus/dbus.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qv {

class PrivateSessionBus {
  public:
    PrivateSessionBus() {
        dir_ = std::filesystem::temp_directory_path() / ("qv_bus_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const std::string socket = (dir_ / "bus").string();
        address_ = "unix:path=" + socket;
        const std::string listen = "--address=" + address_;
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>(listen.c_str()), nullptr};
        if (::posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
        // The socket's file appears before the daemon listens on it: wait until a client gets through.
        for (int i = 0; pid_ > 0 && i < 500 && !Answers(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~PrivateSessionBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(dir_);
    }
    bool running() const { return pid_ > 0 && answers_; }
    const std::string& address() const { return address_; }

  private:
    bool Answers() {
        DBusError e;
        dbus_error_init(&e);
        if (DBusConnection* c = dbus_connection_open_private(address_.c_str(), &e)) {
            answers_ = dbus_bus_register(c, &e);
            dbus_connection_close(c);
            dbus_connection_unref(c);
        }
        dbus_error_free(&e);
        return answers_;
    }

    std::filesystem::path dir_;
    std::string address_;
    pid_t pid_ = -1;
    bool answers_ = false;
};

// A service of the test's own on the bus: owns `name` there and answers every message that arrives on a
// thread of its own, until it is destroyed.
class BusStandIn {
  public:
    virtual ~BusStandIn() { Close(); }
    BusStandIn(const BusStandIn&) = delete;
    BusStandIn& operator=(const BusStandIn&) = delete;

    bool serving() const { return thread_.joinable(); }

  protected:
    BusStandIn() = default;

    // Connects, takes the name and starts answering. The last line of a stand-in's constructor: messages are
    // answered from then on.
    void Serve(const std::string& address, const char* name) {
        DBusError e;
        dbus_error_init(&e);
        bus_ = dbus_connection_open_private(address.c_str(), &e);
        if (bus_ && dbus_bus_register(bus_, &e) &&
            dbus_bus_request_name(bus_, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &e) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            thread_ = std::thread([this] { Loop(); });
        dbus_error_free(&e);
    }
    // Stops answering and hangs up. The first line of a stand-in's destructor: no message may reach Answer
    // while the stand-in's own members are going.
    void Close() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (bus_) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
            bus_ = nullptr;
        }
    }
    // One message that arrived; the stand-in replies with Reply where it answers.
    virtual void Answer(DBusMessage* m) = 0;
    // Sends a reply the stand-in has built, and lets it go.
    void Reply(DBusMessage* reply) {
        dbus_connection_send(bus_, reply, nullptr);
        dbus_message_unref(reply);
    }

  private:
    void Loop() {
        while (!stop_) {
            dbus_connection_read_write(bus_, 20);
            while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
                Answer(m);
                dbus_connection_flush(bus_);
                dbus_message_unref(m);
            }
        }
    }

    DBusConnection* bus_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// org.freedesktop.Notifications on the bus: answers Notify with a new id and CloseNotification with
// nothing, and keeps what it was sent.
class RecordingNotificationDaemon : public BusStandIn {
  public:
    struct Shown {
        uint32_t id;
        std::string summary;
        std::string body;
    };

    explicit RecordingNotificationDaemon(const std::string& address) {
        Serve(address, "org.freedesktop.Notifications");
    }
    ~RecordingNotificationDaemon() override { Close(); }
    std::vector<Shown> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::vector<uint32_t> closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }

  private:
    void Answer(DBusMessage* m) override {
        const char* face = "org.freedesktop.Notifications";
        if (dbus_message_is_method_call(m, face, "Notify")) {
            DBusMessageIter args;
            dbus_message_iter_init(m, &args);
            std::vector<std::string> texts;
            do {
                if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
                    const char* s = nullptr;
                    dbus_message_iter_get_basic(&args, &s);
                    texts.emplace_back(s);
                }
            } while (dbus_message_iter_next(&args));
            dbus_uint32_t id = 0;
            {
                std::lock_guard lock(mutex_);
                id = ++next_;
                // app name, icon, summary, body
                shown_.push_back({id, texts.size() > 2 ? texts[2] : "", texts.size() > 3 ? texts[3] : ""});
            }
            DBusMessage* reply = dbus_message_new_method_return(m);
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            Reply(reply);
        } else if (dbus_message_is_method_call(m, face, "CloseNotification")) {
            dbus_uint32_t id = 0;
            dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            {
                std::lock_guard lock(mutex_);
                closed_.push_back(id);
            }
            Reply(dbus_message_new_method_return(m));
        }
    }

    std::mutex mutex_;
    uint32_t next_ = 0;
    std::vector<Shown> shown_;
    std::vector<uint32_t> closed_;
};

// org.freedesktop.systemd1 on the bus: answers the manager's Reload, EnableUnitFiles, DisableUnitFiles,
// StartUnit and StopUnit as systemd does, and keeps each call as "Method arg arg...", the unit names
// spelled out.
class RecordingUserSystemd : public BusStandIn {
  public:
    explicit RecordingUserSystemd(const std::string& address) { Serve(address, "org.freedesktop.systemd1"); }
    ~RecordingUserSystemd() override { Close(); }
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void Forget() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

  private:
    static void Words(DBusMessageIter& it, std::string& out) {
        do {
            const int type = dbus_message_iter_get_arg_type(&it);
            if (type == DBUS_TYPE_STRING) {
                const char* s = nullptr;
                dbus_message_iter_get_basic(&it, &s);
                out += std::string(" ") + s;
            } else if (type == DBUS_TYPE_ARRAY) {
                DBusMessageIter inner;
                dbus_message_iter_recurse(&it, &inner);
                if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID) Words(inner, out);
            }
        } while (dbus_message_iter_next(&it));
    }
    void Answer(DBusMessage* m) override {
        if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
        const std::string method = dbus_message_get_member(m);
        std::string call = method;
        DBusMessageIter args;
        if (dbus_message_iter_init(m, &args)) Words(args, call);
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        DBusMessage* reply = dbus_message_new_method_return(m);
        DBusMessageIter out, changes;
        dbus_message_iter_init_append(reply, &out);
        if (method == "StartUnit" || method == "StopUnit") {
            const char* job = "/org/freedesktop/systemd1/job/1";
            dbus_message_iter_append_basic(&out, DBUS_TYPE_OBJECT_PATH, &job);
        } else if (method == "EnableUnitFiles") {
            dbus_bool_t carries = true;
            dbus_message_iter_append_basic(&out, DBUS_TYPE_BOOLEAN, &carries);
        }
        if (method == "EnableUnitFiles" || method == "DisableUnitFiles") {
            dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "(sss)", &changes);
            dbus_message_iter_close_container(&out, &changes);
        }
        Reply(reply);
    }

    std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace qv
