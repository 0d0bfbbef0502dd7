/*
 * Turns stored settings into mixer volumes and plays shared sounds requested over RxManager. At
 * start it subscribes to the click and clip channels, then sets both volumes from the saved keys.
 * Later switches go through Toggle, which keeps the mixer and the store in step. Without a mixer
 * or a store the calls that need it do nothing.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/rx_manager.h"

namespace qv {

void AudioManager::OnStarted() {
    // Tied to this object, because the lambda holds a bare `this`.
    RxManager::audioClick.Subscribe([this] { playClickAudio(); }).AddTo(object());
    // For the rest of the run: the wheel may ask for its sounds while this object is being replaced.
    RxManager::playAudioE.Subscribe([self = refAs<AudioManager>()](const std::shared_ptr<AudioClip>& clip) {
        if (AudioManager* manager = self.Get()) manager->PlayAudioE(clip);
    });
    PreferenceStore* store = prefs();
    // A missing key, or no store at all, means full volume, so a first run starts with sound.
    SetMusic(store && store->HasKey(KEY_MUSIC) ? 0.0f : 1.0f);
    SetSoundEffect(store && store->HasKey(KEY_SOUND) ? 0.0f : 1.0f);
}

void AudioManager::SetMusic(float volum) {
    SetAudio("MusicVolum", volum);
}
void AudioManager::SetSoundEffect(float volum) {
    SetAudio("SoundVolum", volum);
}

// Half volume gives 20·log10(0.5), about -6 dB; anything from just above 0 up to 0.001 gives -60
// dB.
void AudioManager::SetAudio(const std::string& nameVolum, float volum) {
    AudioMixer* mixer = audioMixed();
    if (!mixer) return;
    // Off is silence: -60 dB would still let the music through, faintly, in a quiet room.
    const float db = volum <= 0.0f ? AudioMixer::MIN_DB : 20.0f * std::log10(std::clamp(volum, 0.001f, 1.0f));
    if (!mixer->SetFloat(nameVolum, db))
        Log::Warning("AudioManager: the mixer has no parameter '" + nameVolum + "'");
}

// A present key means muted, so switching on deletes it and switching off writes it; the value 1
// is not read here, only the presence of the key.
void AudioManager::Toggle(const char* key, void (AudioManager::*apply)(float)) {
    PreferenceStore* store = prefs();
    if (!store) return;
    if (store->HasKey(key)) {
        (this->*apply)(1.0f);
        store->DeleteKey(key);
    } else {
        store->SetInt(key, 1);
        (this->*apply)(0.0f);
    }
    store->Save();
}

void AudioManager::SetMusicOnorOff() {
    Toggle(KEY_MUSIC, &AudioManager::SetMusic);
}
void AudioManager::SetSoundOnorOff() {
    Toggle(KEY_SOUND, &AudioManager::SetSoundEffect);
}

// No mixer volume belongs to vibration, so only the key is flipped.
void AudioManager::SetVibrationOnorOff() {
    PreferenceStore* store = prefs();
    if (!store) return;
    if (store->HasKey(KEY_VIBRATION))
        store->DeleteKey(KEY_VIBRATION);
    else
        store->SetInt(KEY_VIBRATION, 1);
    store->Save();
}

void AudioManager::playClickAudio() {
    if (AudioSource* source = audioSourceClick.Get()) source->Play();
}

void AudioManager::PlayAudioE(std::shared_ptr<AudioClip> audioClip) {
    AudioSource* source = audioSourceE.Get();
    if (!source || !audioClip) return;
    source->SetClip(std::move(audioClip));
    source->Play();
}

AudioMixer* AudioManager::audioMixed() {
    auto* audio = engine().GetSystem<AudioSystem>();
    return audio ? &audio->mixer() : nullptr;
}

PreferenceStore* AudioManager::prefs() {
    return engine().GetSystem<PreferenceStore>();
}

}  // namespace qv
