#include "game/screens/ride_intro.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/time.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/maps/map_manager.h"
#include "game/screens/countdown_script.h"
#include "game/screens/ride_tutorial.h"
#include "game/screens/screen_util.h"
#include "game/services/ads_manager.h"

namespace qv {

std::string RideIntro::RegionName(int background) const {
    if (background < 1 || background > static_cast<int>(regionNames.size())) return "";
    return regionNames[background - 1];
}

void RideIntro::OnCreated() {
    // A map publishes its star times once, when it is created: the sign of a new ride. For the life of the
    // screen, so that a map loaded while it is hidden still gets its card when it shows.
    RxManager::timeGet1Star.Subscribe([this](int s) { limits_[0] = s; }).AddTo(object());
    RxManager::timeGet2Star.Subscribe([this](int s) { limits_[1] = s; }).AddTo(object());
    RxManager::timeGet3Star
        .Subscribe([this](int s) {
            limits_[2] = s;
            pending_ = true;
        })
        .AddTo(object());
    if (Button* b = skipButton.Get()) b->onClick.AddListener([this] { skipped_ = true; });
    screen::SetShown(card, false);
}

void RideIntro::Frame() {
    if (!pending_) return;
    // The card waits for the frame after the load, when the rider is in place behind it.
    pending_ = false;
    StopAllRoutines();
    StartRoutine(Intro());
}

void RideIntro::OnDisabled() {
    // Leaving the ride during the card must not leave the game frozen.
    if (running_) {
        running_ = false;
        engine().time().timeScale = 1.0f;
    }
    screen::SetShown(card, false);
}

void RideIntro::FillCard() {
    GameplayManager* gameplay = GameplayManager::Instance();
    const int number = gameplay ? gameplay->IsPlayingMap() : 0;
    const MapManager* map = gameplay ? gameplay->map() : nullptr;
    if (Text* t = textMap.Get()) t->text = "MAP " + std::to_string(number);
    if (Text* t = textRegion.Get()) t->text = RegionName(map ? map->backGroundId : 0);
    Text* stars[3] = {textStar1.Get(), textStar2.Get(), textStar3.Get()};
    for (int i = 0; i < 3; ++i)
        if (stars[i]) stars[i]->text = std::to_string(limits_[i]) + " s";
}

bool RideIntro::Held() {
    const UIManager* ui = UIManager::Instance();
    const AdsManager* ads = AdsManager::Instance();
    return (ui && ui->pauseShown()) || (ads && ads->showing());
}

Routine RideIntro::Intro() {
    running_ = true;
    skipped_ = false;
    engine().time().timeScale = 0.0f;
    FillCard();
    screen::SetShown(card, true);
    for (float shown = 0.0f; shown < introSeconds && !skipped_;) {
        co_await WaitFrame{};
        // A pause menu opened over the card lets time run when it closes: the ride still waits for GO.
        engine().time().timeScale = 0.0f;
        if (!Held()) shown += time().unscaledDeltaTime;
    }
    screen::SetShown(card, false);
    if (CountdownScript* count = countdown.Get()) {
        for (bool counted = false; !counted;) {
            // The count runs each time its object is switched on.
            count->object().SetActive(false);
            count->object().SetActive(true);
            engine().time().timeScale = 0.0f;
            co_await WaitFrame{};
            counted = true;
            while (count->counting()) {
                engine().time().timeScale = 0.0f;
                if (Held()) {
                    // Counted behind the pause menu or a video, it would be missed: it starts again after.
                    counted = false;
                    count->object().SetActive(false);
                    engine().time().timeScale = 0.0f;
                    while (Held()) co_await WaitFrame{};
                    break;
                }
                co_await WaitFrame{};
            }
        }
    }
    // Held at the last moment, the ride gets its time from whoever holds it.
    if (!Held()) engine().time().timeScale = 1.0f;
    running_ = false;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (RideTutorial* t = tutorial.Get(); t && gameplay) t->Begin(gameplay->IsPlayingMap());
}

}  // namespace qv
