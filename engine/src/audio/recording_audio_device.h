// A device that hears the game without a sound card: it mixes the voices on the engine's real-time clock,
// exactly as the sound card would have pulled them, and keeps the stereo mix, clipped as the card clips it.
// How a headless run is listened to (--record-audio) and how tests check what the game sounds like.
#pragma once

#include <vector>

#include "audio/audio_device.h"

namespace qv {

class AudioMixer;

class RecordingAudioDevice : public AudioDevice {
  public:
    explicit RecordingAudioDevice(AudioMixer& mixer);
    std::string name() const override { return "recording"; }
    int sampleRate() const override;
    bool isSilent() const override { return true; }
    void Advance(float realSeconds) override;

    // The mix so far: interleaved L R at sampleRate().
    const std::vector<float>& samples() const { return samples_; }

  private:
    AudioMixer& mixer_;
    double owed_ = 0.0;  // frames of time passed but not yet mixed
    std::vector<float> samples_;
};

}  // namespace qv
