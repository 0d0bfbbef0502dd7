// The loading screen: covers the whole screen, runs an action behind it (loading a map, opening the home
// screen) and uncovers, moving the sound mix back to the game's snapshot. Shown on every `loadingScreen`
// publish.
#pragma once

#include <string>

#include "game/core/cover_panel.h"

namespace qv {

class LoadingPanel : public CoverPanel {
  public:
    static constexpr float SNAPSHOT_TRANSITION_SECONDS = 0.2f;

    // Mixer snapshot the game's sound returns to once the screen is covered.
    std::string snapOnGame = "Gameplay";  // a snapshot of data/audio/mixer.json

    LoadingPanel();
    template <class F>
    static void Reflect(F& f) {
        f.Field("snapOnGame", &LoadingPanel::snapOnGame);
        ReflectCover(f);
    }

  protected:
    void OnCovered() override;
};

}  // namespace qv
