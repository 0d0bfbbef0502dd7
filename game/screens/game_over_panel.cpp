/*
 * Counts a crash each time the panel is enabled and picks the offers from that count. Clicks
 * either act at once through the gameplay manager, the UI manager or a published event, or first
 * ask for a reward video and act in its callback. The count lives in the gameplay manager, not
 * here, so it outlasts the panel being hidden.
 */
#include "game/screens/game_over_panel.h"

#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/screens/screen_util.h"

namespace qv {

void GameOverPanel::OnCreated() {
    if (Button* b = buttonMap.Get()) b->onClick.AddListener([this] { OnClickMap(); });
    if (Button* b = buttonReplay.Get()) b->onClick.AddListener([this] { OnClickReplay(); });
    if (Button* b = buttonRevive.Get()) b->onClick.AddListener([this] { OnClickReviveBtn(); });
    if (Button* b = buttonReviveVideo.Get()) b->onClick.AddListener([this] { OnClickReviveVideoBtn(); });
    if (Button* b = buttonSkipLevel.Get()) b->onClick.AddListener([this] { OnClickSkipLevel(); });
}

void GameOverPanel::OnEnabled() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // Enabling the panel is itself what counts the crash, so showing it for another reason would
    // shift the offers. The count goes up before it is read: on the second crash deaths is 2,
    // which swaps the free revive for the video one, and at 3 the skip button joins it.
    gameplay->numberDie += 1;
    screen::TransitionMix(engine(), snapLose, SNAPSHOT_SECONDS);
    const int deaths = gameplay->numberDie;
    screen::SetShown(buttonRevive, deaths < NUMBER_DIE_REVIVE_VIDEO);
    screen::SetShown(buttonReviveVideo, deaths >= NUMBER_DIE_REVIVE_VIDEO);
    screen::SetShown(buttonSkipLevel, deaths >= NUMBER_DIE_SKIP_VIDEO);
}

void GameOverPanel::OnClickMap() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMapPanel();
    object().SetActive(false);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->DestroyMap();
}

void GameOverPanel::OnClickReplay() {
    RxManager::clickPlayAgain.Publish(true);
    object().SetActive(false);
}

void GameOverPanel::OnClickReviveBtn() {
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->Revive();
    object().SetActive(false);
}

void GameOverPanel::OnClickReviveVideoBtn() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // The callback runs later, so it holds a reference it can test rather than a bare this.
    Ref<GameOverPanel> self = refAs<GameOverPanel>();
    gameplay->ShowVideoReward(
        [self] {
            // The video revive ends in the same path as the free one, which also closes the panel.
            if (self) self->OnClickReviveBtn();
        },
        GameplayManager::RewardFor::Revive);
}

void GameOverPanel::OnClickSkipLevel() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // On the last map there is nothing to skip to, so the player gets a notice instead of a video.
    if (gameplay->Map() >= GameplayManager::MAX_MAP) {
        RxManager::ActionNotice.Publish("Coming Soon!");
        return;
    }
    gameplay->ShowVideoReward(
        [] {
            if (GameplayManager* g = GameplayManager::Instance()) g->NextMap();
        },
        GameplayManager::RewardFor::SkipLevel);
}

}  // namespace qv
