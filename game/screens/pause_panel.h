// The pause menu over the ride (game time is already frozen by the HUD's pause button): resume, home,
// replay, skip by video, the number of the map in play, and the ticks of the music, sound and vibration
// settings. Every way out puts the time scale back to 1.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace qv {

class PausePanel : public Component {
  public:
    static constexpr const char* KEY_MUSIC = "MUSIC";
    static constexpr const char* KEY_SOUND = "SOUND";
    static constexpr const char* KEY_VIBRATION = "VIBRATION";
    static constexpr float SNAPSHOT_SECONDS = 1.0f;

    Ref<Button> tatPauseButton;
    Ref<Button> homeButton;
    Ref<Button> replayButton;
    Ref<Image> musicTick;
    Ref<Image> soundFxTick;
    Ref<Image> vibration;
    Ref<Text> textLevel;
    std::string snapPause = "Pause";
    std::string snapGamePlay = "Gameplay";

    template <class F>
    static void Reflect(F& f) {
        f.Field("tatPauseButton", &PausePanel::tatPauseButton);
        f.Field("homeButton", &PausePanel::homeButton);
        f.Field("replayButton", &PausePanel::replayButton);
        f.Field("musicTick", &PausePanel::musicTick);
        f.Field("soundFxTick", &PausePanel::soundFxTick);
        f.Field("vibration", &PausePanel::vibration);
        f.Field("textLevel", &PausePanel::textLevel);
        f.Field("snapPause", &PausePanel::snapPause);
        f.Field("snapGamePlay", &PausePanel::snapGamePlay);
        f.Action("OnClickSkipLevel", &PausePanel::OnClickSkipLevel);
        f.Action("OnClickMusicButton", &PausePanel::OnClickMusicButton);
        f.Action("OnClickSoundButton", &PausePanel::OnClickSoundButton);
        f.Action("OnClickVibrationButton", &PausePanel::OnClickVibrationButton);
    }

    void OnClicktatPauseBtn();
    void OnClickHomeBtn();
    void OnClickReplayBtn();
    void OnClickSkipLevel();
    // Each toggles its setting through the audio manager and refreshes its tick.
    void OnClickMusicButton();
    void OnClickSoundButton();
    void OnClickVibrationButton();

    void OnCreated() override;
    void OnEnabled() override;

  private:
    void RefreshTicks();
    void RefreshTick(Image* tick, const char* key);
};

}  // namespace qv
