/*
 * Keeps a sound as interleaved 16-bit samples and converts between those and floating-point
 * levels. Each constructor that accepts its input sets a pair: pcm_, a view of the samples, and
 * storage_, the shared owner that keeps the viewed memory alive. Input that Shape refuses leaves a
 * clip with a name and no samples.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

// NaN would pass through clamp and has no integer value, so it becomes silence, as infinity does;
// 1.7 is held to 1.0 and gives FULL_SCALE.
int16_t AudioClip::Quantize(float level) {
    const float clipped = std::isfinite(level) ? std::clamp(level, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::lround(clipped * FULL_SCALE));
}

bool AudioClip::Shape(int sampleRate, int channels) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0) return false;
    sampleRate_ = sampleRate;
    channels_ = channels;
    return true;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : name_(std::move(name)) {
    if (!Shape(sampleRate, channels)) return;
    std::vector<int16_t> pcm(samples.size() - samples.size() % channels);  // whole frames only
    std::transform(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(pcm.size()), pcm.begin(),
                   Quantize);
    auto owned = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
    // The view is taken before the move, which leaves owned null; the vector itself stays in
    // place, so pcm_ remains valid.
    pcm_ = *owned;
    storage_ = std::move(owned);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm)
    : name_(std::move(name)) {
    if (!Shape(sampleRate, channels)) return;
    pcm.resize(pcm.size() - pcm.size() % channels);
    auto owned = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
    pcm_ = *owned;
    storage_ = std::move(owned);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::shared_ptr<const void> storage,
                     std::span<const int16_t> pcm)
    : name_(std::move(name)) {
    if (!Shape(sampleRate, channels) || !storage) return;
    storage_ = std::move(storage);
    // The samples must lie in memory that storage keeps alive. Seven stereo samples are cut to
    // six.
    pcm_ = pcm.first(pcm.size() - pcm.size() % channels);
}

std::vector<float> AudioClip::Levels() const {
    std::vector<float> levels(pcm_.size());
    std::transform(pcm_.begin(), pcm_.end(), levels.begin(), [](int16_t v) { return v / FULL_SCALE; });
    return levels;
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t v : pcm_) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak / FULL_SCALE;
}

}  // namespace qv
