// A sound on an object: a named clip (or a live generator) with its volume, pitch, pan and loop, routed to
// a mixer group ("Music" or "Sound"). Playing needs the engine's AudioSystem; without one the source stays
// quiet and says so once in the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_generator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class AudioSystem;

class AudioSource : public Component {
  public:
    std::string clip;     // name in the AudioLibrary; SetClip overrides it with a clip object
    float volume = 1.0f;  // linear 0..1
    float pitch = 1.0f;   // playback rate factor
    float pan = 0.0f;     // -1 left .. 1 right
    bool loop = false;
    bool playOnEnable = false;    // start playing each time the source is enabled
    std::string group = "Sound";  // mixer group
    int priority = 0;             // voices of lower priority are stolen first

    template <class F>
    static void Reflect(F& f) {
        f.Field("clip", &AudioSource::clip);
        f.Field("volume", &AudioSource::volume);
        f.Field("pitch", &AudioSource::pitch);
        f.Field("pan", &AudioSource::pan);
        f.Field("loop", &AudioSource::loop);
        f.Field("playOnEnable", &AudioSource::playOnEnable);
        f.Field("group", &AudioSource::group);
        f.Field("priority", &AudioSource::priority);
    }

    // Puts a clip object into the source (null goes back to the named clip). Does not start it.
    void SetClip(std::shared_ptr<AudioClip> clipObject);
    // The clip Play would start: the one set, else the library's clip of `clip`'s name, else null.
    std::shared_ptr<AudioClip> CurrentClip() const;
    // Makes the source live: Play starts a voice fed by the generator instead of a clip (null undoes it).
    void SetGenerator(std::shared_ptr<AudioGenerator> generator);

    // Starts the clip from its beginning, cutting off what the source was playing (not its one-shots).
    void Play();
    // Plays a clip once on top of whatever the source plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clipObject, float volumeScale = 1.0f);
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // The clip or one of the one-shots is sounding (a paused source is not playing).
    bool isPlaying() const;
    // Seconds into the current clip.
    float playbackTime() const;

    void OnEnabled() override;
    void LateFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    AudioMixer* Mixer();
    const AudioMixer* Mixer() const;
    VoiceSettings Settings(float volumeScale = 1.0f) const;
    void StopVoices();

    std::shared_ptr<AudioClip> clipObject_;
    std::shared_ptr<AudioGenerator> generator_;
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
    VoiceSettings applied_;
    bool warned_ = false;
};

}  // namespace qv
