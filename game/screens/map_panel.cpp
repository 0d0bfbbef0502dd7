/*
 * Fills the map selection with the star total and coin balance each time it shows, and wires its
 * two buttons once, on creation. Play hands over by publishing startGame, back by calling
 * ShowHome, and both hide the panel first. Hiding leads to OnDisabled, which gives the page's map
 * buttons back.
 */
#include "game/screens/map_panel.h"

#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/screens/pagg_select_level.h"

namespace qv {

void MapPanel::OnCreated() {
    if (Button* b = backButton.Get()) b->onClick.AddListener([this] { OnClickBackButton(); });
    if (Button* b = playButton.Get()) b->onClick.AddListener([this] { OnClickPlayButton(); });
}

void MapPanel::OnEnabled() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    int stars = 0;
    for (int map = 1; map <= STAR_MAPS; ++map) stars += gameplay->GetStar(map);
    if (Text* t = soSao.Get()) t->text = STAR_TITLE + std::to_string(stars) + "/" + std::to_string(MAX_STARS);
    if (Text* t = textCoin.Get()) t->text = std::to_string(gameplay->Money());
}

void MapPanel::OnDisabled() {
    if (PaggSelectLevel* page = pagg.Get()) page->DeSpawCurrenpagg();
}

void MapPanel::OnClickBackButton() {
    object().SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->ShowHome();
}

void MapPanel::OnClickPlayButton() {
    GameplayManager* gameplay = GameplayManager::Instance();
    // Past the last map only the notice goes out and the panel stays open. Without a
    // GameplayManager the start is still published.
    if (gameplay && gameplay->Map() > GameplayManager::MAX_MAP) {
        RxManager::ActionNotice.Publish("Coming Soon!");
        return;
    }
    object().SetActive(false);
    RxManager::startGame.Publish(true);
}

}  // namespace qv
