// The audio platform piece: owns the mixer, the clip library and the output device, and keeps the mixer on
// the engine's real-time clock (snapshot transitions go on while the game is paused).
//
// The device is the SDL audio device, or a silent one when running headless, under SDL_AUDIODRIVER=dummy,
// or when no device opens. The silent device moves the voices on by the engine's real-time clock without
// mixing them, so voices start, end and loop exactly as they would be heard — deterministically in headless
// runs — at almost no cost. Asked to record, it mixes them instead and keeps the mix (a sound check of a
// headless run, written out as a WAV file).
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"

namespace qv {

class AudioDevice;
class RecordingAudioDevice;

struct AudioSystemOptions {
    bool silent = false;                               // never open a sound card
    int sampleRate = AudioMixer::DEFAULT_SAMPLE_RATE;  // asked of the device; it may choose another
    std::string mixerFile;                             // a mixer description; empty: the standard layout
    std::string soundsDirectory;                       // WAV files to load; empty: none
    bool synthesizeClips = true;                       // make the synthesized clip set
    std::string clipCacheDirectory;                    // where synthesized clips are kept; empty: none
    bool record = false;  // instead of a sound card, mix on the engine's clock and keep the mix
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
    // The clips; while they are still being read (a window's start) this waits for them.
    AudioLibrary& library();
    bool isSilent() const;
    std::string deviceName() const;

    // The mix kept so far when recording (interleaved stereo at mixer().sampleRate()); null otherwise.
    const std::vector<float>* recording() const;
    // Writes the mix kept so far as a 16-bit WAV file. False, with the reason, when not recording or the
    // file cannot be written.
    bool SaveRecording(const std::string& path, std::string& error) const;

    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;

  private:
    struct OpenedDevice {
        std::unique_ptr<AudioDevice> device;
        std::string error;
    };
    void AttachOpenedDevice();

    std::unique_ptr<AudioMixer> mixer_;
    AudioLibrary library_;
    std::unique_ptr<AudioDevice> device_;
    RecordingAudioDevice* recorder_ = nullptr;  // device_ when recording
    std::future<AudioLibrary> clipsLoading_;    // the clips, read on a helper thread
    std::future<OpenedDevice> deviceOpening_;   // the sound card, opened on a helper thread
};

}  // namespace qv
