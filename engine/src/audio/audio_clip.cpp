#include "engine/audio/audio_clip.h"

#include <cmath>

namespace qv {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0) return;
    sampleRate_ = sampleRate;
    channels_ = channels;
    samples_ = std::move(samples);
    samples_.resize(samples_.size() - samples_.size() % channels);  // whole frames only
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace qv
