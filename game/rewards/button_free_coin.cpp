/*
 * Passes clicks on to the gameplay manager, looked up at each click; while there is none, a click
 * does nothing.
 */
#include "game/rewards/button_free_coin.h"

#include <string>

#include "game/core/gameplay_manager.h"

namespace qv {

void ButtonFreeCoin::OnCreated() {
    if (Button* b = button.Get())
        b->onClick.AddListener([] {
            if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->OnClickFreeCoin();
        });
    if (Text* t = text.Get()) t->text = "+" + std::to_string(GameplayManager::COIN_FREE);
}

}  // namespace qv
