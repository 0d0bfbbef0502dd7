// A sound made while it plays instead of read from a clip (the bike's engine, driven by its engine speed).
// A live voice of the mixer pulls samples from it on the audio thread.
#pragma once

namespace qv {

class AudioGenerator {
  public:
    virtual ~AudioGenerator() = default;

    // Fills `out` with `frames` mono samples in -1..1 at `sampleRate`. Runs on the audio thread, under the
    // mixer's lock: it must not allocate, log, or block. Parameters set from the main thread have to reach it
    // through atomics (see EngineSoundSynth).
    virtual void Generate(float* out, int frames, int sampleRate) = 0;
};

}  // namespace qv
