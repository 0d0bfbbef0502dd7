// Reminders to come back: when the game goes to the background or quits, notifications are scheduled for
// `dayLoop` days at the times of day of `hourNotification`, each with a text picked at random; coming back
// cancels them and removes those already shown.
//
// Each reminder is placed at its hour and minute on its own calendar day in local time, so a week that
// crosses a daylight-saving change keeps them at the stated times.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"
#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class NotificationService;

struct NotificationContent {
    std::string title;
    std::string body;
    template <class F>
    static void Reflect(F& f) {
        f.Field("title", &NotificationContent::title);
        f.Field("body", &NotificationContent::body);
    }
};

enum class NotificationChannel : int32_t { DefaultChannel = 0, SpinFree = 1, DailyReward = 2 };

// One reminder of a schedule: its day from today, its time of day, and the moment it falls on.
struct ReminderTime {
    int day = 0;
    int hour = 0;
    int minute = 0;
    std::time_t at = 0;
};

class MobileNotificationManager : public SingletonDontDestroy<MobileNotificationManager> {
  public:
    static constexpr const char* APP_ICON_SMALL = "icon_0";
    static constexpr const char* APP_ICON_LARGE = "icon_1";

    int dayLoop = 7;
    std::vector<Vec2> hourNotification;  // (hour, minute)
    std::vector<NotificationContent> notificationContents;

    template <class F>
    static void Reflect(F& f) {
        f.Field("dayLoop", &MobileNotificationManager::dayLoop);
        f.Field("hourNotification", &MobileNotificationManager::hourNotification);
        f.Field("notificationContents", &MobileNotificationManager::notificationContents);
    }

    // The moments of a schedule made at `now`: today's times that have passed are left out; times of day
    // out of range are refused (and logged).
    static std::vector<ReminderTime> ReminderTimes(std::time_t now, int days, const std::vector<Vec2>& times);

    void RegisterNotification();
    void SendNotification(const std::string& title, const std::string& body, std::time_t deliverAt,
                          NotificationChannel channel, bool reschedule, const std::string& smallIcon,
                          const std::string& largeIcon);

    void OnStarted() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    NotificationService* Service() const;
    void InitChannels();
    void ClearAll();

    Random random_{static_cast<uint64_t>(std::time(nullptr))};
};

}  // namespace qv
