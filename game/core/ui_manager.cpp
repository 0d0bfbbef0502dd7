#include "game/core/ui_manager.h"

#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/services/analytics_manager.h"

namespace qv {

void UIManager::OnStarted() {
    RxManager::playerDie.Subscribe([this] { ShowGameOver(); }).AddTo(object());
    RxManager::playerWin.Subscribe([this] { ShowVictory(); }).AddTo(object());
    RxManager::clickSecectMap.Subscribe([this] { ShowMapPanel(); }).AddTo(object());
    RxManager::clickPause.Subscribe([this] { ShowPausePanel(); }).AddTo(object());
    RxManager::clickShopButton.Subscribe([this] { ShowShopPanel(0); }).AddTo(object());

    // The home screen, the pause menu and the ride HUD are hidden here once the screens exist.
    pauseShown_ = false;

    // The victory screen's star times are forwarded to it once it exists.
    RxManager::showStar.Subscribe([this](int stars) { starWin_ = stars; }).AddTo(object());
    RxManager::showBestTimeAtMap.Subscribe([this](int map) { ShowBestTime(map); }).AddTo(object());
    RxManager::showStar.Subscribe([this](int stars) { starX_ = stars; }).AddTo(object());
    RxManager::checkStar.Subscribe([this](float time) { ShowPlayerTime(time); }).AddTo(object());

    // For the rest of the run: the popups outlive any screen change.
    Ref<UIManager> self = refAs<UIManager>();
    RxManager::NewSkinPanel.Subscribe([self](int id) {
        if (self) self->ActiveNewSkinPanel(true, id);
    });
    RxManager::addCoin.Subscribe([self](int coin) {
        if (self) self->SetTextCoinForAnim(coin);
    });
}

void UIManager::Show(MainScreen screen) {
    DeactiveUI();
    mainScreen_ = screen;
}

void UIManager::DeactiveUI() {
    // Hides the ride HUD, home, pause, game-over, victory, map, wheel and gift screens; the shop, the skin
    // offer, the popups and the coin animation are left as they are.
    if (mainScreen_ != MainScreen::Shop) mainScreen_ = MainScreen::None;
    pauseShown_ = false;
}

void UIManager::ShowHome() {
    Show(MainScreen::Home);
}
void UIManager::ShowMapPanel() {
    Show(MainScreen::MapPanel);
}

void UIManager::ShowGameplay() {
    isWin = false;
    Show(MainScreen::Gameplay);
}

void UIManager::ShowShopPanel(int indexTab) {
    Show(MainScreen::Shop);
    // The shop opens on tab `indexTab` once it exists.
    (void)indexTab;
}

void UIManager::ShowSpinPanel() {
    Show(MainScreen::Spin);
}
void UIManager::ShowGiftPanel() {
    Show(MainScreen::Gift);
}
void UIManager::ShowPausePanel() {
    pauseShown_ = true;
}
void UIManager::ShowDailyBonus() {
    // The daily bonus popup is shown here once it exists.
}

void UIManager::ShowGameOver() {
    if (isWin || mainScreen_ == MainScreen::GameOver) return;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance(); analytics && gameplay)
        analytics->LogLevelLose(gameplay->Map(), gameplay->GetCheckPointIndex());
    Show(MainScreen::GameOver);
}

void UIManager::ShowVictory() {
    isWin = true;
    if (AudioSystem* audio = AudioSystem::Of(engine()))
        if (audio->mixer().FindSnapshot(snapWin)) audio->mixer().TransitionTo(snapWin, 0.5f);
    DeactiveUI();
    StartRoutine(VictorySequence());
}

Routine UIManager::VictorySequence() {
    co_await WaitSeconds{timeDelayWin};
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->DestroyMap();
    ActiveEventSystem(false);
    mainScreen_ = MainScreen::Victory;
    AddCoinWithStar(starWin_);
    float wait = 0.3f;
    switch (starWin_) {
        case 3:
            victoryTrigger_ = "Get3Star", wait = 1.5f;
            break;
        case 2:
            victoryTrigger_ = "Get2Star", wait = 1.0f;
            break;
        case 1:
            victoryTrigger_ = "Get1Star", wait = 0.5f;
            break;
        default:
            victoryTrigger_ = "Get0Star";
            break;
    }
    // The star animation fires victoryTrigger_ here once the victory screen exists.
    co_await WaitSeconds{wait};
    ActiveEventSystem(true);
}

void UIManager::ActiveGetSkinPanel(std::optional<Skin> skin) {
    if (mainScreen_ == MainScreen::Gameplay) mainScreen_ = MainScreen::None;
    // The offer is handed `skin` and shown here once it exists.
    (void)skin;
}

void UIManager::ActiveNewSkinPanel(bool active, int idSkin) {
    // The new-skin popup is shown with `idSkin` here once it exists.
    (void)active;
    (void)idSkin;
}

void UIManager::SetTextCoinForAnim(int coin) {
    // The flying-coins animation is given `coin` and shown here once it exists.
    (void)coin;
}

void UIManager::ActiveEventSystem(bool active) {
    inputBlocked_ = !active;
    if (Object* dispatcher = eventSystem.Get()) dispatcher->SetActive(active);
}

void UIManager::ShowPlayerTime(float time) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Your Time: %.2f sec.", static_cast<double>(time));
    playerTimeText_ = buffer;
    if (Text* label = timeOfPlayer.Get()) label->text = playerTimeText_;
}

void UIManager::ShowBestTime(int) {
    // The victory screen's new-best-time badge is shown here once it exists.
}

int UIManager::CoinForStars(int star) const {
    switch (star) {
        case 1:
            return CoinIfWin1Star;
        case 2:
            return CoinIfWin2Star;
        case 3:
            return CoinIfWin3Star;
        default:
            return 0;
    }
}

void UIManager::AddCoinWithStar(int star) {
    if (star < 1 || star > 3) return;
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->AddCoin(CoinForStars(star));
    // The victory screen counts the coins up here once it exists.
}

void UIManager::AddX2CoinWithStar(int star) {
    if (star < 1 || star > 3) return;
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->AddCoin(CoinForStars(star));
    // The victory screen counts from a to 2a here once it exists.
}

void UIManager::OnClickX2CoinIfWin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    Ref<UIManager> self = refAs<UIManager>();
    gameplay->ShowVideoReward(
        [self] {
            if (!self) return;
            self->AddX2CoinWithStar(self->starX_);
            // The doubled-coins and tap-to-continue buttons are hidden here once the victory screen exists.
        },
        GameplayManager::RewardFor::X2Coin);
}

}  // namespace qv
