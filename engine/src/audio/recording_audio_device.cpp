/*
 * Turns elapsed real time into whole stereo frames, rendered by the mixer and appended to one
 * buffer that grows with every call.
 */
#include "audio/recording_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace qv {

RecordingAudioDevice::RecordingAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

int RecordingAudioDevice::sampleRate() const {
    return mixer_.sampleRate();
}

void RecordingAudioDevice::Advance(float realSeconds) {
    owed_ += std::max(0.0f, realSeconds) * mixer_.sampleRate();
    const int frames = static_cast<int>(std::floor(owed_));
    // The fraction stays owed for the next call: at 32000 Hz, 0.00005 s makes 1.6 frames, of which
    // 1 is mixed and 0.6 carried.
    owed_ -= frames;
    if (frames <= 0) return;
    const size_t start = samples_.size();
    samples_.resize(start + 2 * static_cast<size_t>(frames));
    mixer_.Render(samples_.data() + start, frames);
    for (size_t i = start; i < samples_.size(); ++i) samples_[i] = std::clamp(samples_[i], -1.0f, 1.0f);
}

}  // namespace qv
