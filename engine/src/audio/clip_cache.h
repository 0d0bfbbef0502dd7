// Synthesized clips kept on disk between runs, so a start does not spend a few hundred million
// instructions making the same sounds again. One file per generator version; a file that is missing, of
// another version or damaged in any way is ignored (and written anew by whoever made the clips).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qv {

class ClipCache {
  public:
    // $XDG_CACHE_HOME/quorvane, else ~/.cache/quorvane; empty when neither can be known.
    static std::string DefaultDirectory();
    // The file for clips of this generator version in `directory`.
    static std::string FilePath(const std::string& directory, int version);

    // The clips in the file, or nothing (false) when it is missing or not exactly what Save writes. The
    // file is mapped, not read: the clips' samples stay pages of the file the system can drop and read
    // again, instead of memory of the game's own.
    static bool Load(const std::string& path, std::vector<std::shared_ptr<AudioClip>>& clips);
    // Writes the clips through a temporary file renamed into place, so a reader never sees half a file.
    static bool Save(const std::string& path, const std::vector<std::shared_ptr<AudioClip>>& clips);
};

}  // namespace qv
