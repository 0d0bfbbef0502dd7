// A sound held in memory: float PCM, mono or stereo, interleaved, at the rate it was made or recorded at
// (44 100 or 48 000 Hz). Clips are immutable once built and shared between voices as
// std::shared_ptr<AudioClip>; a playing voice keeps its clip alive.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class AudioClip {
  public:
    // `samples` holds frameCount × channels values in -1..1, interleaved (L R L R ... for stereo).
    // channels must be 1 or 2 and sampleRate positive; anything else gives an empty clip.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // Decodes a WAV file (PCM 8/16/32-bit, float, or the compressed formats SDL understands) into float PCM;
    // more than two channels are mixed down to stereo and other rates converted to 48 000 Hz. Returns null
    // and sets `error` to a line naming the file and the problem. Implemented by the platform backend.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frameCount() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    // Seconds at normal pitch.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(frameCount()) / sampleRate_ : 0.0f; }
    bool empty() const { return samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }
    // The value of one channel at one frame (a mono clip answers the same for both channels).
    float Sample(size_t frame, int channel) const {
        return samples_[frame * channels_ + (channels_ == 2 ? channel : 0)];
    }
    // The largest absolute sample value.
    float Peak() const;

  private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
};

}  // namespace qv
