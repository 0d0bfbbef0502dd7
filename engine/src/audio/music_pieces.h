// The game's two pieces of music, composed in code: a relaxed one for the home screen and the menus, and a
// driving one for the ride. Each is a seamless stereo loop (every note, echo and filter carries across the
// loop point) of sixteen bars in two halves, with drums, bass, chords, a pad and a melody.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace qv {

class MusicPieces {
  public:
    static constexpr int SAMPLE_RATE = 32000;  // ample for synthesized music, two thirds of the memory

    // F major, 96 bpm, 40 s.
    static std::shared_ptr<AudioClip> Home();
    // A minor, 132 bpm, about 29 s.
    static std::shared_ptr<AudioClip> Ride();
};

}  // namespace qv
