// The device used headless, under SDL_AUDIODRIVER=dummy, or when no sound card opens: it renders the mix
// by the engine's real-time clock and throws it away, so voices start, loop and end on time.
#pragma once

#include <vector>

#include "audio/audio_device.h"

namespace qv {

class AudioMixer;

class SilentAudioDevice : public AudioDevice {
  public:
    explicit SilentAudioDevice(AudioMixer& mixer);
    std::string name() const override { return "silent"; }
    int sampleRate() const override;
    bool isSilent() const override { return true; }
    void Advance(float realSeconds) override;

  private:
    static constexpr int CHUNK = 1024;
    AudioMixer& mixer_;
    double owed_ = 0.0;  // frames of time passed but not yet rendered
    std::vector<float> scratch_;
};

}  // namespace qv
