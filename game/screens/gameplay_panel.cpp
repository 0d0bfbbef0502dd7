#include "game/screens/gameplay_panel.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/ui/ui_system.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/screens/screen_util.h"

namespace qv {

void GameplayPanel::OnCreated() {
    // For the life of the panel, not only while it shows: a map loads (resetTime) and a flip may land while
    // another screen is up.
    RxManager::resetTime.Subscribe([this] { ResetTime(); }).AddTo(object());
    RxManager::stopTime.Subscribe([this] { StopTime(); }).AddTo(object());
    RxManager::pauseTime.Subscribe([this] { isPlaying_ = false; }).AddTo(object());
    RxManager::startMove.Subscribe([this] { isPlaying_ = true; }).AddTo(object());
    RxManager::flip.Subscribe([this](int count) { Flip(count); }).AddTo(object());
    if (Button* b = pauseButton.Get()) b->onClick.AddListener([this] { OnClickPauseBtn(); });
    if (Button* b = playAgainButton.Get()) b->onClick.AddListener([this] { OnClickPlayAgain(); });
}

void GameplayPanel::OnEnabled() {
    screen::SetShown(flipAnimator, false);
    screen::TransitionMix(engine(), snapGamePlay, SNAPSHOT_SECONDS);
}

void GameplayPanel::Frame() {
    ReadDrivingActions();
    if (!isPlaying_) return;
    timeStart_ += time().deltaTime;
    ShowTime();
}

void GameplayPanel::ShowTime() {
    if (Text* t = textTime.Get()) t->text = screen::FormatF2(timeStart_);
}

void GameplayPanel::ResetTime() {
    timeStart_ = 0.0f;
    isPlaying_ = false;
    ShowTime();
}

void GameplayPanel::StopTime() {
    isPlaying_ = false;
    RxManager::checkStar.Publish(timeStart_);
}

void GameplayPanel::Flip(int count) {
    if (Object* banner = flipAnimator.Get()) {
        if (!banner->children().empty()) {
            Object& labels = *banner->children().front();
            for (auto& label : labels.children()) label->SetActive(false);
            // The bike never reports more flips than the banner has labels for in practice; a longer
            // streak shows the last label rather than nothing.
            const int count1 = static_cast<int>(labels.children().size());
            if (count1 > 0 && count > 0) labels.children()[std::min(count, count1) - 1]->SetActive(true);
        }
        // Off and on again restarts the banner's appear animation.
        banner->SetActive(false);
        banner->SetActive(true);
    }
    if (count >= 1 && count <= MAX_FLIP_BONUS) timeStart_ -= FLIP_BONUS_SECONDS * static_cast<float>(count);
}

// --- driving -------------------------------------------------------------------------------------------

void GameplayPanel::Drive(void (MotoController::*operation)()) {
    GameplayManager* gameplay = GameplayManager::Instance();
    auto* rider = gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr;
    if (MotoController* moto = rider ? rider->motoControl.Get() : nullptr) (moto->*operation)();
}

void GameplayPanel::AddSpeed() {
    Drive(&MotoController::AddSpeed);
}
void GameplayPanel::StopSpeed() {
    Drive(&MotoController::StopSpeed);
}
void GameplayPanel::DragForce() {
    Drive(&MotoController::DragForce);
}
void GameplayPanel::StopDragForce() {
    Drive(&MotoController::StopDragForce);
}
void GameplayPanel::RotateLeft() {
    Drive(&MotoController::RotateLeft);
}
void GameplayPanel::RotateRight() {
    Drive(&MotoController::RotateRight);
}
void GameplayPanel::NotRotate() {
    Drive(&MotoController::NotRotate);
}

void GameplayPanel::ReadDrivingActions() {
    Input* input = engine().GetSystem<Input>();
    if (!input) return;
    // The arrows, Space and the gamepad's A and B also drive the menus: while one is over the ride (the
    // pause menu) the keys are its own, and what they held lets go, so a key lifted in the menu leaves no
    // gas stuck on. Back in the ride, only a fresh press drives.
    UiSystem* ui = engine().GetSystem<UiSystem>();
    if (ui && ui->menuTakesKeys()) {
        if (!menuHasKeys_) LetGoOfKeys(*input);
        menuHasKeys_ = true;
        return;
    }
    menuHasKeys_ = false;
    // Edges only: a held key must not undo a finger's release on every frame, nor a finger's press.
    if (input->ActionPressed(Input::ACTION_GAS)) AddSpeed();
    if (input->ActionReleased(Input::ACTION_GAS)) StopSpeed();
    if (input->ActionPressed(Input::ACTION_BRAKE)) DragForce();
    if (input->ActionReleased(Input::ACTION_BRAKE)) StopDragForce();
    // A lean let go falls back to the other lean if that is still held; a lean pressed in the same frame as
    // the other is let go (a quick change of side) wins.
    const bool back = input->ActionHeld(Input::ACTION_LEAN_BACK);
    const bool forward = input->ActionHeld(Input::ACTION_LEAN_FORWARD);
    if (input->ActionReleased(Input::ACTION_LEAN_BACK) || input->ActionReleased(Input::ACTION_LEAN_FORWARD)) {
        if (back)
            RotateLeft();
        else if (forward)
            RotateRight();
        else
            NotRotate();
    }
    if (input->ActionPressed(Input::ACTION_LEAN_BACK)) RotateLeft();
    if (input->ActionPressed(Input::ACTION_LEAN_FORWARD)) RotateRight();
    // The key does what a click on the pause button could: nothing under a loading screen or a countdown.
    // The pause menu's own back (the same keys) closes it again.
    if (input->ActionPressed(Input::ACTION_PAUSE) && time().timeScale != 0.0f &&
        (!ui || ui->CanPress(pauseButton.Get())))
        OnClickPauseBtn();
}

void GameplayPanel::LetGoOfKeys(const Input& input) {
    if (input.ActionHeld(Input::ACTION_GAS)) StopSpeed();
    if (input.ActionHeld(Input::ACTION_BRAKE)) StopDragForce();
    if (input.ActionHeld(Input::ACTION_LEAN_BACK) || input.ActionHeld(Input::ACTION_LEAN_FORWARD))
        NotRotate();
}

// --- buttons -------------------------------------------------------------------------------------------

void GameplayPanel::OnClickShowHideButton() {
    if (button.empty() || !button.front()) return;
    const float alpha = button.front()->color.a == 0.0f ? 1.0f : 0.0f;
    for (auto& image : button)
        if (Image* i = image.Get()) i->color.a = alpha;
}

void GameplayPanel::OnClickPauseBtn() {
    engine().time().timeScale = 0.0f;
    RxManager::clickPause.Publish(true);
}

void GameplayPanel::OnClickPlayAgain() {
    RxManager::clickPlayAgain.Publish(true);
}

}  // namespace qv
