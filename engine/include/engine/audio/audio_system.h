// The audio platform piece: owns the mixer, the clip library and the output device, and keeps the mixer on
// the engine's real-time clock (snapshot transitions go on while the game is paused).
//
// The device is the SDL audio device, or a silent one when running headless, under SDL_AUDIODRIVER=dummy,
// or when no device opens. The silent device moves the voices on by the engine's real-time clock without
// mixing them, so voices start, end and loop exactly as they would be heard — deterministically in headless
// runs — at almost no cost.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"

namespace qv {

class AudioDevice;

struct AudioSystemOptions {
    bool silent = false;                               // never open a sound card
    int sampleRate = AudioMixer::DEFAULT_SAMPLE_RATE;  // asked of the device; it may choose another
    std::string mixerFile;                             // a mixer description; empty: the standard layout
    std::string soundsDirectory;                       // WAV files to load; empty: none
    bool synthesizeClips = true;                       // make the synthesized clip set
    std::string clipCacheDirectory;                    // where synthesized clips are kept; empty: none
};

class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(AudioSystemOptions options = {});
    ~AudioSystem() override;

    // The options a game run uses: data/audio/mixer.json and data/sounds under `dataDirectory`.
    static AudioSystemOptions GameOptions(const std::string& dataDirectory, bool silent);
    // The audio system of the running engine, or null.
    static AudioSystem* Of(Engine& engine) { return engine.GetSystem<AudioSystem>(); }

    AudioMixer& mixer() { return *mixer_; }
    AudioLibrary& library() { return library_; }
    bool isSilent() const;
    std::string deviceName() const;

    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;

  private:
    std::unique_ptr<AudioMixer> mixer_;
    AudioLibrary library_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace qv
