/*
 * Leads a player through three lessons as a small state machine held in lesson_. Begin consults
 * the preference store and starts with the gas; Frame then reads the bike, adds up time in
 * progress_ and calls Show for the next lesson, which resets that time. Hide clears the current
 * lesson and Done writes the lasting mark, so finishing takes both, while a crash calls Hide
 * alone.
 */
#include "game/screens/ride_tutorial.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/time.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/screens/screen_util.h"
#include "game/screens/tutorial_control.h"

namespace qv {

void RideTutorial::OnCreated() {
    RxManager::playerDie.Subscribe([this] { Hide(); }).AddTo(object());
    RxManager::stopTime
        .Subscribe([this] {
            // Map 1 won: whatever was left untaught, the player has found it out.
            GameplayManager* gameplay = GameplayManager::Instance();
            if (gameplay && gameplay->IsPlayingMap() == TUTORIAL_MAP) Done();
            Hide();
        })
        .AddTo(object());
}

void RideTutorial::Begin(int map) {
    PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    if (map != TUTORIAL_MAP || !prefs || prefs->HasKey(PrefKeys::TUTORIAL_DONE)) return;
    // A player who has gone further has learnt it elsewhere.
    if (prefs->GetInt(PrefKeys::MAP, PrefKeys::MAP_DEFAULT) > TUTORIAL_MAP) {
        Done();
        return;
    }
    Show(Lesson::Gas);
}

// Null when there is no gameplay manager, or its player is unset or no PlayerManager; Frame then
// leaves the lesson where it is.
MotoController* RideTutorial::Bike() {
    GameplayManager* gameplay = GameplayManager::Instance();
    auto* rider = gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr;
    return rider ? rider->motoControl.Get() : nullptr;
}

void RideTutorial::Show(Lesson lesson) {
    // The state is set before the overlay check, so the lessons still advance in a layout without
    // an overlay.
    lesson_ = lesson;
    progress_ = 0.0f;
    flew_ = false;
    TutorialControl* overlay = tutorial.Get();
    if (!overlay) return;
    overlay->object().SetActive(true);
    overlay->SetTutorial(lesson == Lesson::Gas ? gasButton.Get() : leanButton.Get());
    if (Text* t = hint.Get())
        t->text = lesson == Lesson::Gas ? gasHint : lesson == Lesson::Lean ? leanHint : flipHint;
}

void RideTutorial::Hide() {
    lesson_ = Lesson::None;
    if (TutorialControl* overlay = tutorial.Get()) screen::SetShown(overlay->tutorialPanel, false);
}

void RideTutorial::Done() {
    // Every win of map 1 ends up here, so the key check spares a repeated write and save.
    if (PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
        prefs && !prefs->HasKey(PrefKeys::TUTORIAL_DONE)) {
        prefs->SetInt(PrefKeys::TUTORIAL_DONE, PrefKeys::PRESENT);
        prefs->Save();
    }
}

void RideTutorial::OnDisabled() {
    Hide();
}

void RideTutorial::Frame() {
    if (lesson_ == Lesson::None) return;
    const MotoController* bike = Bike();
    if (!bike) return;
    const float dt = time().deltaTime;
    switch (lesson_) {
        case Lesson::Gas:
            // Time adds up over separate presses: with gasSeconds at 1, holding the gas for 0.5 s
            // twice passes. Letting go does not reset it.
            if (bike->addSpeed()) progress_ += dt;
            if (progress_ >= gasSeconds) Show(Lesson::Lean);
            break;
        case Lesson::Lean:
            if (bike->rotate() != 0) progress_ += dt;
            if (progress_ >= leanSeconds) Show(Lesson::Flip);
            break;
        case Lesson::Flip:
            // Shown until the first flight is over, or for a while on ground without one.
            progress_ += dt;
            if (bike->timeFly() > FLIGHT_SECONDS) flew_ = true;
            // A hop of 0.2 s never sets flew_, so landing from it does not end the lesson. The
            // flipSeconds limit applies even in mid-air.
            if ((flew_ && bike->timeFly() == 0.0f) || progress_ >= flipSeconds) {
                Hide();
                Done();
            }
            break;
        case Lesson::None:
            break;
    }
}

}  // namespace qv
