// A sound held in memory: 16-bit PCM, mono or stereo, interleaved, at the rate it was made or recorded at
// (44 100 or 48 000 Hz). Sixteen bits are what a sound card plays and half what floats would hold: the
// game's music loops alone are tens of seconds of stereo. The samples are the clip's own, or lie in storage
// it shares (the clip cache's file, mapped into memory). Clips are immutable once built and shared between
// voices as std::shared_ptr<AudioClip>; a playing voice keeps its clip alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

class AudioClip {
  public:
    // Full scale: a stored value v is the level v / FULL_SCALE in -1..1.
    static constexpr float FULL_SCALE = 32767.0f;

    // `samples` holds frameCount × channels values in -1..1, interleaved (L R L R ... for stereo); values
    // outside are clipped. channels must be 1 or 2 and sampleRate positive; anything else gives an empty
    // clip.
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);
    // The same with the stored values themselves.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm);
    // Values that lie in `storage`, which the clip keeps alive.
    AudioClip(std::string name, int sampleRate, int channels, std::shared_ptr<const void> storage,
              std::span<const int16_t> pcm);

    // Decodes a WAV file (PCM 8/16/32-bit, float, or the compressed formats SDL understands) to 16-bit PCM;
    // more than two channels are mixed down to stereo and other rates converted to 48 000 Hz. Returns null
    // and sets `error` to a line naming the file and the problem. Implemented by the platform backend.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

    // The level a float sample is stored at.
    static int16_t Quantize(float level);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frameCount() const { return channels_ > 0 ? pcm_.size() / channels_ : 0; }
    // Seconds at normal pitch.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(frameCount()) / sampleRate_ : 0.0f; }
    bool empty() const { return pcm_.empty(); }
    // The stored values, interleaved.
    std::span<const int16_t> pcm() const { return pcm_; }
    // Every sample as a level in -1..1, interleaved (for writing files; the mixer reads pcm()).
    std::vector<float> Levels() const;
    // The level of one channel at one frame (a mono clip answers the same for both channels).
    float Sample(size_t frame, int channel) const {
        return pcm_[frame * channels_ + (channels_ == 2 ? channel : 0)] / FULL_SCALE;
    }
    // The largest absolute level.
    float Peak() const;

  private:
    bool Shape(int sampleRate, int channels);  // false for an unplayable shape

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::shared_ptr<const void> storage_;
    std::span<const int16_t> pcm_;
};

}  // namespace qv
