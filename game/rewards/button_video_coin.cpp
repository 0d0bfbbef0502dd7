/*
 * Forwards each click to the gameplay manager present at that moment and fills the label once;
 * without a manager, the click is ignored.
 */
#include "game/rewards/button_video_coin.h"

#include <string>

#include "game/core/gameplay_manager.h"

namespace qv {

void ButtonVideoCoin::OnCreated() {
    if (Button* b = button.Get())
        b->onClick.AddListener([] {
            if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->OnClickVideoCoin();
        });
    if (Text* t = text.Get()) t->text = "+" + std::to_string(GameplayManager::COIN_BONUS);
}

}  // namespace qv
