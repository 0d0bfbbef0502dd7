// Inside the engine: where the mix goes. The SDL device pulls it on its audio thread; the silent device
// pulls it on the engine's real-time clock and drops it.
#pragma once

#include <string>

namespace qv {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    virtual int sampleRate() const = 0;
    virtual bool isSilent() const = 0;
    // On the main thread, once, before the device is used: a device opened on another thread starts
    // pulling the mix here.
    virtual void Start() {}
    // Called once a frame with the frame's real seconds; a device with its own clock ignores it.
    virtual void Advance(float /*realSeconds*/) {}
};

}  // namespace qv
