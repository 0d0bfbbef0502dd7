/*
 * Turns application callbacks into a schedule of local reminders. Pausing or quitting runs
 * RegisterNotification, which has ReminderTimes work out the moments, picks a text for each and
 * hands them to the NotificationService before committing the lot. Regaining focus clears what is
 * pending or shown, or initializes the service if that has not happened yet. The service is looked
 * up again at each use, and without one nothing is scheduled.
 */
#include "game/services/mobile_notification_manager.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/notification_service.h"

namespace qv {
namespace {

// The returned string is the channel id given to the service, so "DefaultChannel" must stay
// spelled as InitChannels registers it.
const char* ChannelName(NotificationChannel c) {
    switch (c) {
        case NotificationChannel::DefaultChannel:
            return "DefaultChannel";
        case NotificationChannel::SpinFree:
            return "SpinFree";
        case NotificationChannel::DailyReward:
            return "DailyReward";
    }
    // Reached by a value outside the enum, such as one cast from an integer.
    return "DefaultChannel";
}

}  // namespace

NotificationService* MobileNotificationManager::Service() const {
    return engine().GetSystem<NotificationService>();
}

// Entries come out day by day and, within a day, in the order of `times`, not sorted by the clock.
// With now at 10:00, two days and times (9, 0) and (20, 30), today's 9:00 is dropped and three
// remain: today 20:30, tomorrow 9:00 and tomorrow 20:30. Zero or fewer days give an empty list.
std::vector<ReminderTime> MobileNotificationManager::ReminderTimes(std::time_t now, int days,
                                                                   const std::vector<Vec2>& times) {
    std::vector<ReminderTime> out;
    std::tm today{};
    localtime_r(&now, &today);
    for (int d = 0; d < days; ++d) {
        for (const Vec2& time : times) {
            // Fractions are cut toward zero, so (9.7, 30.9) means 9:30.
            const int h = static_cast<int>(std::trunc(time.x));
            const int m = static_cast<int>(std::trunc(time.y));
            if (h < 0 || h > 23 || m < 0 || m > 59) {
                // A bad time is logged for the first day only, not again for each day of the
                // schedule.
                if (d == 0)
                    Log::Warning("MobileNotificationManager: " + std::to_string(h) + ":" + std::to_string(m) +
                                 " is no time of day; no reminder at it");
                continue;
            }
            // The calendar day d days on, at h:m local time, whatever its offset from UTC is that day.
            std::tm when = today;
            // May run past the end of the month; mktime carries it over, so 31 January plus one
            // becomes 1 February.
            when.tm_mday += d;
            when.tm_hour = h;
            when.tm_min = m;
            when.tm_sec = 0;
            // -1 has mktime work out whether daylight saving applies on that day; today's flag
            // could put the reminder an hour off after a change.
            when.tm_isdst = -1;
            const std::time_t at = std::mktime(&when);
            if (at == static_cast<std::time_t>(-1)) continue;
            // A time equal to now is dropped too: at least one second must remain.
            if (d == 0 && at - now < 1) continue;
            out.push_back({d, h, m, at});
        }
    }
    return out;
}

void MobileNotificationManager::InitChannels() {
    NotificationService* service = Service();
    if (!service) return;
    service->Initialize({{"DefaultChannel", "Quorvane", "Quorvane notifications"}});
    // Reminders left over from an earlier run are removed as soon as the service is set up.
    ClearAll();
}

void MobileNotificationManager::ClearAll() {
    if (NotificationService* service = Service()) {
        service->CancelAllScheduled();
        service->DismissAllDisplayed();
    }
}

void MobileNotificationManager::OnStarted() {
    if (NotificationService* service = Service(); service && !service->initialized()) InitChannels();
}

void MobileNotificationManager::OnApplicationFocus(bool focused) {
    if (!focused) return;
    NotificationService* service = Service();
    if (!service) return;
    if (service->initialized())
        ClearAll();
    else
        InitChannels();
}

void MobileNotificationManager::OnApplicationPause(bool paused) {
    NotificationService* service = Service();
    if (paused) {
        Log::Info("RegisterNotification");
        RegisterNotification();
    } else if (service && service->initialized()) {
        Log::Info("CancelAllNotifications");
        ClearAll();
    }
}

void MobileNotificationManager::OnApplicationQuit() {
    // A pause before the quit may already have scheduled a full set; registering again without
    // this cancel would double it. Reminders already displayed stay.
    if (NotificationService* service = Service()) service->CancelAllScheduled();
    RegisterNotification();
}

void MobileNotificationManager::RegisterNotification() {
    NotificationService* service = Service();
    if (!service) return;
    // Nothing to say: no reminders at all, rather than reminders without a text.
    if (!notificationContents.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        Log::Info("currentSecondInDay " +
                  std::to_string(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
        for (const ReminderTime& r : ReminderTimes(now, dayLoop, hourNotification)) {
            // Drawn separately for each reminder, so one text can come up on several days. The
            // check for empty contents above keeps this range from being (0, 0).
            const int pick = random_.Range(0, static_cast<int>(notificationContents.size()));
            const NotificationContent& content = notificationContents[static_cast<size_t>(pick)];
            Log::Info("SendNotification day " + std::to_string(r.day) + "," + std::to_string(r.hour) + "," +
                      std::to_string(r.minute));
            SendNotification(content.title, content.body, r.at, NotificationChannel::DefaultChannel, false,
                             APP_ICON_SMALL, APP_ICON_LARGE);
        }
    }
    // The game may not run when they come: whatever delivers them meanwhile takes the schedule now.
    service->Commit();
}

void MobileNotificationManager::SendNotification(const std::string& title, const std::string& body,
                                                 std::time_t deliverAt, NotificationChannel channel, bool,
                                                 const std::string& smallIcon, const std::string& largeIcon) {
    NotificationService* service = Service();
    if (!service) return;
    Log::Info("ScheduleNotification " + body);
    service->Schedule({title, body, ChannelName(channel), deliverAt, smallIcon, largeIcon});
}

}  // namespace qv
