// The device used headless, under SDL_AUDIODRIVER=dummy, or when no sound card opens: it moves the voices on
// by the engine's real-time clock without mixing a sample (AudioMixer::Advance), so voices start, loop and
// end on time and silence costs next to nothing.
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
    AudioMixer& mixer_;
    double owed_ = 0.0;  // frames of time passed but not yet advanced
};

}  // namespace qv
