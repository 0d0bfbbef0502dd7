// The player's sound settings (music, sound effects, vibration) and the shared interface sounds. Music and
// effects are switched fully on or off through the mixer's exposed volumes; each setting is a key of the
// saved state that means something by its presence alone.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/handle.h"
#include "game/core/disposable.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class AudioClip;
class AudioMixer;
class PreferenceStore;

class AudioManager : public SingletonDontDestroy<AudioManager> {
  public:
    static constexpr const char* KEY_MUSIC = "MUSIC";          // present: music muted
    static constexpr const char* KEY_SOUND = "SOUND";          // present: sound effects muted
    static constexpr const char* KEY_VIBRATION = "VIBRATION";  // present: vibrate on a crash

    Ref<AudioSource> audioSourceClick;  // holds the click sound
    Ref<AudioSource> audioSourceE;      // one-off effect clips

    template <class F>
    static void Reflect(F& f) {
        f.Field("audioSourceClick", &AudioManager::audioSourceClick);
        f.Field("audioSourceE", &AudioManager::audioSourceE);
    }

    void OnStarted() override;

    void SetMusic(float volum);
    void SetSoundEffect(float volum);
    // Sets an exposed mixer volume: 20·log10(clamp(volum, 0.001, 1)) dB, so 0 dB at 1; 0 (off) is the
    // mixer's floor, which is silence.
    void SetAudio(const std::string& nameVolum, float volum);
    void SetMusicOnorOff();
    void SetSoundOnorOff();
    void SetVibrationOnorOff();
    void playClickAudio();
    // Plays the clip on the effect source; a new clip cuts the previous one off.
    void PlayAudioE(std::shared_ptr<AudioClip> audioClip);

  private:
    AudioMixer* audioMixed();
    PreferenceStore* prefs();
    void Toggle(const char* key, void (AudioManager::*apply)(float));
};

}  // namespace qv
