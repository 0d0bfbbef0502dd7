// Inside the platform layer: the SDL audio device. SDL's audio thread pulls the mix through a callback;
// the mixer's own lock is the hand-off, and the callback neither allocates nor logs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/audio_device.h"

namespace qv {

class AudioMixer;

class SdlAudioDevice : public AudioDevice {
  public:
    // Opens the default output device as 32-bit float stereo, asking for `sampleRate` (the device may pick
    // another), paused. Returns null with `error` set if none opens. It touches neither the mixer nor the
    // engine, so it may run on another thread while the game starts.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, int sampleRate, std::string& error);
    // On the main thread: tells the mixer the device's rate and lets the callback pull the mix.
    void Start() override;
    ~SdlAudioDevice() override;

    std::string name() const override { return name_; }
    int sampleRate() const override { return sampleRate_; }
    bool isSilent() const override { return false; }

    // Whether SDL would use a driver that makes no sound (the "dummy" driver, as headless tests ask for).
    static bool DriverIsDummy();

  private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    uint32_t device_ = 0;
    int sampleRate_ = 0;
    std::string name_;
};

}  // namespace qv
