/*
 * Hooks into the sibling Button once, at creation, and publishes audioClick per click; without a
 * Button it does nothing.
 */
#include "game/audio/audio_click_button.h"

#include "engine/object.h"
#include "engine/ui/button.h"
#include "game/core/rx_manager.h"

namespace qv {

void AudioClickButton::OnCreated() {
    thisButton = object().GetComponent<Button>();
    if (thisButton) thisButton->onClick.AddListener([] { RxManager::audioClick.Publish(true); });
}

}  // namespace qv
