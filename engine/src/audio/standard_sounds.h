// Recipes of the game's synthesized clips (see AudioLibrary for the names).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qv {

class StandardSounds {
  public:
    // Raise it with any change to a recipe or to ClipSynth: clips cached on disk by an older one are then
    // made afresh.
    static constexpr int VERSION = 5;

    static std::vector<std::shared_ptr<AudioClip>> Make();

    static std::shared_ptr<AudioClip> Click();
    static std::shared_ptr<AudioClip> Coin();
    static std::shared_ptr<AudioClip> Crash();
    static std::shared_ptr<AudioClip> Explosion();
    static std::shared_ptr<AudioClip> Whoosh();
    static std::shared_ptr<AudioClip> Flip();
    static std::shared_ptr<AudioClip> Jingle();
    // "star1".."star3": the bell of the victory screen's first, second and third star.
    static std::shared_ptr<AudioClip> Star(int stars);
    // "lose": the sting of the game-over screen.
    static std::shared_ptr<AudioClip> Lose();
    // "checkpoint": a checkpoint passed.
    static std::shared_ptr<AudioClip> Checkpoint();
    // "spin": the lucky wheel's pointer over the pegs as the wheel runs down.
    static std::shared_ptr<AudioClip> Spin();
    static std::shared_ptr<AudioClip> EngineStart();
    static std::shared_ptr<AudioClip> EngineFinish();
    // Seamless stereo loops (MusicPieces).
    static std::shared_ptr<AudioClip> MusicHome();
    static std::shared_ptr<AudioClip> MusicRide();
};

}  // namespace qv
