/*
 * Runs the pause screen: showing it refreshes the three option ticks, moves the mix to the pause
 * snapshot and writes the level number. The option buttons flip a setting through AudioManager and
 * then redraw their tick from the preference store. Resume, home and replay each set timeScale
 * back to 1 and hide the panel, while skipping a level waits for the reward callback.
 */
#include "game/screens/pause_panel.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "game/audio/audio_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/screens/screen_util.h"

namespace qv {

void PausePanel::OnCreated() {
    if (Button* b = tatPauseButton.Get()) b->onClick.AddListener([this] { OnClicktatPauseBtn(); });
    if (Button* b = homeButton.Get()) b->onClick.AddListener([this] { OnClickHomeBtn(); });
    if (Button* b = replayButton.Get()) b->onClick.AddListener([this] { OnClickReplayBtn(); });
}

void PausePanel::OnEnabled() {
    RefreshTicks();
    screen::TransitionMix(engine(), snapPause, SNAPSHOT_SECONDS);
    GameplayManager* gameplay = GameplayManager::Instance();
    if (Text* t = textLevel.Get(); t && gameplay)
        t->text = "Level " + std::to_string(gameplay->IsPlayingMap());
}

// The state is read from the store each time and not kept here; with no store the tick shows.
void PausePanel::RefreshTick(Image* tick, const char* key) {
    if (!tick) return;
    const PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    // A tick shows while its key is absent: music and sound on, vibration off.
    tick->SetEnabled(!(prefs && prefs->HasKey(key)));
}

void PausePanel::RefreshTicks() {
    RefreshTick(musicTick.Get(), KEY_MUSIC);
    RefreshTick(soundFxTick.Get(), KEY_SOUND);
    RefreshTick(vibration.Get(), KEY_VIBRATION);
}

void PausePanel::OnClickMusicButton() {
    // The toggle comes first, since the tick is then redrawn from the stored key.
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicOnorOff();
    RefreshTick(musicTick.Get(), KEY_MUSIC);
}
void PausePanel::OnClickSoundButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSoundOnorOff();
    RefreshTick(soundFxTick.Get(), KEY_SOUND);
}
void PausePanel::OnClickVibrationButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetVibrationOnorOff();
    RefreshTick(vibration.Get(), KEY_VIBRATION);
}

void PausePanel::OnClicktatPauseBtn() {
    engine().time().timeScale = 1.0f;
    object().SetActive(false);
    screen::TransitionMix(engine(), snapGamePlay, SNAPSHOT_SECONDS);
}

void PausePanel::OnClickHomeBtn() {
    engine().time().timeScale = 1.0f;
    if (UIManager* ui = UIManager::Instance()) ui->ShowHome();
    object().SetActive(false);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->DestroyMap();
}

void PausePanel::OnClickReplayBtn() {
    RxManager::clickPlayAgain.Publish(true);
    engine().time().timeScale = 1.0f;
    object().SetActive(false);
}

void PausePanel::OnClickSkipLevel() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // MAX_MAP itself is refused here, while MapPanel's play button refuses only maps above it: the
    // last map can be played, but there is none after it to skip to.
    if (gameplay->Map() >= GameplayManager::MAX_MAP) {
        RxManager::ActionNotice.Publish("Coming Soon!");
        return;
    }
    // The callback captures the engine and not this panel, so it does not need the panel to exist
    // when the reward comes, and it looks GameplayManager up again at that moment.
    Engine* engine = &this->engine();
    gameplay->ShowVideoReward(
        [engine] {
            engine->time().timeScale = 1.0f;
            if (GameplayManager* g = GameplayManager::Instance()) g->NextMap();
        },
        GameplayManager::RewardFor::SkipLevel);
}

}  // namespace qv
