/*
 * Converts elapsed time into whole frames and moves the mixer's voices on by them.
 */
#include "audio/silent_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace qv {

SilentAudioDevice::SilentAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

int SilentAudioDevice::sampleRate() const {
    return mixer_.sampleRate();
}

void SilentAudioDevice::Advance(float realSeconds) {
    owed_ += std::max(0.0f, realSeconds) * mixer_.sampleRate();
    int frames = static_cast<int>(std::floor(owed_));
    // Keeps the fraction for the next call, so rounding down loses no time.
    owed_ -= frames;
    mixer_.Advance(frames);
}

}  // namespace qv
