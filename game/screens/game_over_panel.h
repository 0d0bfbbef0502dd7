// The game-over screen, shown at each crash. What it offers depends on the crashes since the map was
// loaded: the first gets a free revive, later ones a revive by video, and from the third on a skip by video.
// Replay and back-to-maps are always there.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class GameOverPanel : public Component {
  public:
    static constexpr int NUMBER_DIE_REVIVE_VIDEO = 2;  // from this crash on, reviving needs a video
    static constexpr int NUMBER_DIE_SKIP_VIDEO = 3;    // from this crash on, skipping is offered
    static constexpr float SNAPSHOT_SECONDS = 1.0f;

    std::string snapLose = "GameOver";
    Ref<Button> buttonMap;
    Ref<Button> buttonReplay;
    Ref<Button> buttonRevive;
    Ref<Button> buttonReviveVideo;
    Ref<Button> buttonSkipLevel;

    template <class F>
    static void Reflect(F& f) {
        f.Field("snapLose", &GameOverPanel::snapLose);
        f.Field("buttonMap", &GameOverPanel::buttonMap);
        f.Field("buttonReplay", &GameOverPanel::buttonReplay);
        f.Field("buttonRevive", &GameOverPanel::buttonRevive);
        f.Field("buttonReviveVideo", &GameOverPanel::buttonReviveVideo);
        f.Field("buttonSkipLevel", &GameOverPanel::buttonSkipLevel);
    }

    void OnClickMap();
    void OnClickReplay();
    void OnClickReviveBtn();
    void OnClickReviveVideoBtn();
    void OnClickSkipLevel();

    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace qv
