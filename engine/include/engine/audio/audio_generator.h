// A sound made while it plays instead of read from a clip (the bike's engine, driven by its engine speed).
// A live voice of the mixer pulls samples from it on the audio thread.
#pragma once

#include <algorithm>

namespace qv {

class AudioGenerator {
  public:
    virtual ~AudioGenerator() = default;

    // Fills `out` with `frames` mono samples in -1..1 at `sampleRate`. Runs on the audio thread, under the
    // mixer's lock: it must not allocate, log, or block. Parameters set from the main thread have to reach it
    // through atomics (see EngineSoundSynth).
    virtual void Generate(float* out, int frames, int sampleRate) = 0;
    // Moves on by `frames` as if they had been generated and nobody listened (the silent device). The
    // default generates them into a scratch block; a generator with a cheaper way overrides it.
    virtual void Skip(int frames, int sampleRate) {
        float scratch[256];
        for (int done = 0; done < frames; done += 256)
            Generate(scratch, std::min(256, frames - done), sampleRate);
    }
};

}  // namespace qv
