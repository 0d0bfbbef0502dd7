/*
 * Plays sounds for an object through the engine's mixer, holding voice ids rather than the voices
 * themselves. Play runs one main voice, which LateFrame keeps in step with the public fields;
 * PlayOneShot adds voices that keep the settings they started with. Pausing and stopping act on
 * both kinds, and disabling or destroying the component stops them all.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace qv {

AudioMixer* AudioSource::Mixer() {
    if (auto* system = AudioSystem::Of(engine())) return &system->mixer();
    if (!warned_) {
        // One flag serves every warning of this component, so after the first of them the others
        // stay quiet too.
        warned_ = true;
        Log::Warning("AudioSource on '" + object().name() +
                     "': the engine has no AudioSystem; it stays quiet");
    }
    return nullptr;
}

const AudioMixer* AudioSource::Mixer() const {
    auto* system = AudioSystem::Of(engine());
    return system ? &system->mixer() : nullptr;
}

// Heard from the next Play on; a voice already playing keeps its clip.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clipObject) {
    clipObject_ = std::move(clipObject);
}

void AudioSource::SetGenerator(std::shared_ptr<AudioGenerator> generator) {
    generator_ = std::move(generator);
}

// A clip object goes before the name. The name is looked up anew each time, and the first lookup
// may wait until the library has finished loading.
std::shared_ptr<AudioClip> AudioSource::CurrentClip() const {
    if (clipObject_) return clipObject_;
    if (clip.empty()) return nullptr;
    auto* system = AudioSystem::Of(engine());
    return system ? system->library().Find(clip) : nullptr;
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
    VoiceSettings s;
    s.volume = std::max(0.0f, volume * volumeScale);
    s.pitch = pitch;
    s.pan = pan;
    s.loop = loop;
    s.priority = priority;
    const AudioMixer* mixer = Mixer();
    // An unknown group stays -1 here, and the mixer plays it into its root group.
    s.group = mixer ? mixer->FindGroup(group) : -1;
    return s;
}

void AudioSource::Play() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    // Playing again restarts the sound instead of layering it; one-shots go on. Id 0 matches no
    // voice, so the first call stops nothing.
    mixer->Stop(voice_);
    voice_ = 0;
    // Remembered so that LateFrame can tell which fields have changed since.
    applied_ = Settings();
    if (mixer->FindGroup(group) < 0 && !warned_) {
        warned_ = true;
        Log::Warning("AudioSource on '" + object().name() + "': no mixer group '" + group +
                     "'; playing into " + AudioMixer::MASTER);
    }
    if (generator_) {
        voice_ = mixer->PlayLive(generator_, applied_);
        return;
    }
    auto c = CurrentClip();
    if (!c) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("AudioSource on '" + object().name() + "': no clip named '" + clip + "'");
        }
        return;
    }
    voice_ = mixer->Play(c, applied_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clipObject, float volumeScale) {
    AudioMixer* mixer = Mixer();
    if (!mixer || !clipObject) return;
    // Drops the ids of ended voices, so the list does not grow with every shot. Paused ones stay,
    // as UnPause still needs them.
    std::erase_if(oneShots_, [mixer](VoiceId v) { return mixer->State(v) == VoiceState::None; });
    VoiceSettings s = Settings(volumeScale);
    // A looping shot would not end by itself, and its id would stay in the list.
    s.loop = false;
    if (VoiceId v = mixer->Play(std::move(clipObject), s)) oneShots_.push_back(v);
}

void AudioSource::StopVoices() {
    // Asks for the system directly and not through Mixer(), so stopping without one logs no
    // warning.
    auto* system = AudioSystem::Of(engine());
    if (system) {
        system->mixer().Stop(voice_);
        for (VoiceId v : oneShots_) system->mixer().Stop(v);
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::Pause() {
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetPaused(voice_, true);
        for (VoiceId v : oneShots_) mixer->SetPaused(v, true);
    }
}

void AudioSource::UnPause() {
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetPaused(voice_, false);
        for (VoiceId v : oneShots_) mixer->SetPaused(v, false);
    }
}

// One-shots count here, while playbackTime follows the main voice alone.
bool AudioSource::isPlaying() const {
    const AudioMixer* mixer = Mixer();
    if (!mixer) return false;
    if (mixer->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [mixer](VoiceId v) { return mixer->IsPlaying(v); });
}

float AudioSource::playbackTime() const {
    const AudioMixer* mixer = Mixer();
    return mixer ? mixer->PlaybackTime(voice_) : 0.0f;
}

void AudioSource::OnEnabled() {
    if (playOnEnable) Play();
}

void AudioSource::LateFrame() {
    // Fields may be written directly (a fade, the engine's throttle); hand changes to the voice once a frame.
    if (voice_ == 0) return;
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    VoiceSettings now = Settings();
    if (now.volume != applied_.volume || now.pitch != applied_.pitch || now.pan != applied_.pan ||
        now.loop != applied_.loop || now.group != applied_.group || now.priority != applied_.priority) {
        applied_ = now;
        // If the voice has already ended, the mixer ignores this; voice_ keeps the old id until
        // the next Play or Stop.
        mixer->SetVoiceSettings(voice_, now);
    }
}

void AudioSource::OnDisabled() {
    StopVoices();
}

// Harmless after OnDisabled, which has already cleared the ids.
void AudioSource::OnDestroyed() {
    StopVoices();
}

}  // namespace qv
