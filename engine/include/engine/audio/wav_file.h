// Writing the game's sound to a WAV file: 16-bit PCM, the format every player and editor reads.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Writes `samples` (frames × channels values in -1..1, interleaved; louder values are clipped) as 16-bit PCM
// at `sampleRate`. False, with the file and the problem in `error`, when it cannot be written.
bool WriteWav(const std::string& path, int sampleRate, int channels, const std::vector<float>& samples,
              std::string& error);

}  // namespace qv
