// Local notifications: reminders scheduled for a moment, shown when it comes, cancelled and dismissed on
// request. The game reaches them as an engine system (Engine::GetSystem<NotificationService>()).
#pragma once

#include <cstdint>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/services/reminder_timers.h"

namespace qv {

struct NotificationChannelInfo {
    std::string id;
    std::string name;
    std::string description;
};

struct LocalNotification {
    std::string title;
    std::string body;
    std::string group;  // the channel's id
    std::time_t deliverAt = 0;
    std::string smallIcon;
    std::string largeIcon;
};

class NotificationService : public EngineSystem {
  public:
    virtual bool initialized() const = 0;
    virtual void Initialize(const std::vector<NotificationChannelInfo>& channels) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void DismissAllDisplayed() = 0;
    virtual const std::vector<LocalNotification>& scheduled() const = 0;
    // The schedule is complete for now (the game is going to the background or quitting): hand it to
    // whatever delivers reminders while the game does not run.
    virtual void Commit() {}
};

// Puts a notification on the desktop: freedesktop notifications over the session bus, or the log.
class NotificationPresenter {
  public:
    virtual ~NotificationPresenter() = default;
    // The id of the shown notification, or none when it could not be shown.
    virtual std::optional<uint32_t> Show(const LocalNotification& n) = 0;
    virtual void Close(uint32_t id) = 0;
};

// Freedesktop notifications (org.freedesktop.Notifications) over D-Bus. `address` empty: the user's session
// bus. Returns nullptr, with the reason, when there is no bus to reach.
std::unique_ptr<NotificationPresenter> ConnectDesktopNotifications(const std::string& address,
                                                                   std::string& error);
// Writes each notification to the log (runs without a display).
std::unique_ptr<NotificationPresenter> LogNotifications();

// The desktop's notifications: the schedule is kept in a file of the profile; a reminder whose moment
// comes while the game runs (in the background, say) is shown then. Reminders due after the game has quit
// are handed to a scheduler (the user's systemd timers) that runs `quorvane --notify` for them; returning
// to the game cancels what is still to come and closes what was shown, by this run or by those.
class DesktopNotifications : public NotificationService {
  public:
    using Clock = std::time_t (*)();

    DesktopNotifications(std::string scheduleFile, std::unique_ptr<NotificationPresenter> presenter,
                         Clock clock = nullptr);
    ~DesktopNotifications() override;

    // Without one, reminders due after the game has quit wait for the next start.
    void SetScheduler(std::unique_ptr<ReminderScheduler> scheduler);

    // What reaches the desktop, found on another thread (reaching the session bus, or finding there is
    // none, can take tens of milliseconds at start-up). Until it arrives, reminders wait to be shown and
    // what is cancelled or closed is done once it is there; handing the schedule over waits for it.
    struct Desktop {
        std::unique_ptr<NotificationPresenter> presenter;  // null: the log
        std::unique_ptr<ReminderScheduler> scheduler;
        std::vector<std::string> notes;  // why either is missing, for the log
    };
    void ConnectLater(std::future<Desktop> desktop);
    bool hasScheduler() const { return scheduler_ != nullptr; }

    bool initialized() const override { return initialized_; }
    void Initialize(const std::vector<NotificationChannelInfo>& channels) override;
    void Schedule(const LocalNotification& notification) override;
    void CancelAllScheduled() override;
    void DismissAllDisplayed() override;
    const std::vector<LocalNotification>& scheduled() const override { return pending_; }
    void Commit() override;
    // Shows what is due (checked about once a second).
    void BeginFrame(Engine& engine) override;
    void ShowDue();

  private:
    // Takes the desktop connection when it has arrived (waiting for it with `wait`); false while it has not.
    bool Connected(bool wait);
    void Load();
    void Save() const;
    std::time_t Now() const;

    std::string file_;
    std::unique_ptr<NotificationPresenter> presenter_;
    std::unique_ptr<ReminderScheduler> scheduler_;
    Clock clock_;
    bool initialized_ = false;
    std::vector<NotificationChannelInfo> channels_;
    std::vector<LocalNotification> pending_;
    std::vector<uint32_t> shown_;
    std::time_t lastCheck_ = 0;
    bool handedOver_ = false;  // committed to the scheduler, which shows them until the next cancel
    std::future<Desktop> connecting_;
    bool clearOwed_ = false;           // the scheduler's timers are to be cleared once it is there
    std::vector<uint32_t> closeOwed_;  // shown notifications to close once the presenter is there
};

// The desktop's notifications for the engine: on the session bus in a window, with the user's systemd
// timers for reminders after the game has quit; in the log headless.
void InstallNotifications(Engine& engine, const std::string& profileDir, bool headless);

// `quorvane --notify`: posts the reminders of the profile's schedule that are due, over the session bus
// (or the bus at `busAddress`), and takes them off the schedule. False when none could be shown.
bool PostDueReminders(const std::string& profileDir, const std::string& busAddress = {},
                      DesktopNotifications::Clock clock = nullptr);

}  // namespace qv
