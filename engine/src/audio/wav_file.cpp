/*
 * Writes interleaved float samples as a 16-bit PCM WAV file. The arguments are checked before the
 * file is opened, then the header goes out with its sizes already computed, then the samples in
 * blocks. A failure returns false with a message in error, which success leaves untouched.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

namespace qv {

namespace {

// Shifting puts the low byte first, as RIFF needs, whatever the host's byte order: 0x01020304 goes
// out as 04 03 02 01.
void PutU32(std::ofstream& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(bytes, 2);
}

}  // namespace

bool WriteWav(const std::string& path, int sampleRate, int channels, const std::vector<float>& samples,
              std::string& error) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        error = path + ": a WAV file needs a positive rate and one or two channels";
        return false;
    }
    const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * 2;
    // The RIFF size field must hold 36 + dataBytes in 32 bits, so the samples may take at most
    // 4294967259 bytes.
    if (dataBytes > std::numeric_limits<uint32_t>::max() - 36) {
        error = path + ": too long for a WAV file (more than 4 GB)";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out.write("RIFF", 4);
    PutU32(out, static_cast<uint32_t>(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);  // size of the format chunk
    PutU16(out, 1);   // PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, static_cast<uint32_t>(dataBytes));
    std::vector<char> block;
    block.reserve(2 * 4096);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        // Full scale maps to +/-32767, so -32768 never occurs; 0.5 gives 16383.5, which rounds to
        // 16384.
        const auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
        block.push_back(static_cast<char>(v & 0xff));
        block.push_back(static_cast<char>((v >> 8) & 0xff));
        // Writes out every 4096 samples; the second test catches the part-filled last block.
        if (block.size() >= 2 * 4096 || i + 1 == samples.size()) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    // Pushes out what the stream still buffers, so a late write error shows in the check below.
    out.flush();
    if (!out) {
        error = path + ": writing failed (disk full?)";
        return false;
    }
    return true;
}

}  // namespace qv
