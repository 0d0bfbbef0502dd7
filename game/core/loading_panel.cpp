/*
 * Once the screen is covered, fades the mixer to the snapshot named by snapOnGame.
 */
#include "game/core/loading_panel.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "game/core/rx_manager.h"

namespace qv {

LoadingPanel::LoadingPanel() : CoverPanel(RxManager::loadingScreen, "LoadingPanel") {}

void LoadingPanel::OnCovered() {
    // An empty name leaves the sound mix as it is.
    if (snapOnGame.empty()) return;
    if (auto* audio = engine().GetSystem<AudioSystem>())
        audio->mixer().TransitionTo(snapOnGame, SNAPSHOT_TRANSITION_SECONDS);
}

}  // namespace qv
