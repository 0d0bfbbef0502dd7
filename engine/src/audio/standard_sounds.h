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
    static constexpr int VERSION = 1;

    static std::vector<std::shared_ptr<AudioClip>> Make();

    static std::shared_ptr<AudioClip> Click();
    static std::shared_ptr<AudioClip> Coin();
    static std::shared_ptr<AudioClip> Crash();
    static std::shared_ptr<AudioClip> Explosion();
    static std::shared_ptr<AudioClip> Whoosh();
    static std::shared_ptr<AudioClip> Flip();
    static std::shared_ptr<AudioClip> Jingle();
    static std::shared_ptr<AudioClip> EngineStart();
    static std::shared_ptr<AudioClip> EngineFinish();
    // Seamless loops: every note ends, release included, before the loop point.
    static std::shared_ptr<AudioClip> MusicHome();
    static std::shared_ptr<AudioClip> MusicRide();
};

}  // namespace qv
