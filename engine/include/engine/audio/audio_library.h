// The clips the game can name: the synthesized set made at start-up and any WAV files shipped under
// data/sounds (a file "coin.wav" is the clip "coin" and replaces a synthesized one of that name).
//
// Synthesized names: "click", "coin", "crash", "explosion", "whoosh", "flip", "jingle", "star1", "star2",
// "star3", "lose", "spin", "checkpoint", "engine_start", "engine_finish", "music_home", "music_ride".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qv {

class AudioLibrary {
  public:
    // Adds or replaces the clip under its own name.
    void Add(std::shared_ptr<AudioClip> clip);
    void Add(const std::string& name, std::shared_ptr<AudioClip> clip);
    // The clip of that name, or null.
    std::shared_ptr<AudioClip> Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return clips_.count(name) != 0; }
    std::vector<std::string> Names() const;
    size_t size() const { return clips_.size(); }

    // The game's synthesized clips: read from the clip cache in `cacheDirectory` when it holds this
    // version's, else made (a few hundred milliseconds of work) and written there. An empty directory
    // makes them every time.
    void AddSynthesizedClips(const std::string& cacheDirectory = {});
    // Loads every *.wav in the directory, named after the file without its extension. A file that does not
    // decode is logged and skipped. Returns the number loaded; a missing directory loads nothing.
    int LoadDirectory(const std::string& directory);

  private:
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace qv
