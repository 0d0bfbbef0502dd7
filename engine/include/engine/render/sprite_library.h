// Sprites by name, loaded from `<data>/sprites/<name>.json` on first use and kept. A file that fails to
// load is reported once (file, place, problem) and the sprite draws as nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/reflection.h"
#include "engine/render/sprite.h"

namespace qv {

class SpriteLibrary {
  public:
    static SpriteLibrary& Global();

    // Where sprite files live: <data>/sprites of the data folder chosen at start (the platform sets it),
    // else of the default data folder.
    void SetDirectory(std::string directory);
    const std::string& directory() const { return directory_; }

    // The sprite, or nullptr if it has no file or its file is bad.
    const Sprite* Find(const std::string& name);
    // Registers a sprite built in code (replacing one of the same name).
    void Add(Sprite sprite);
    // Parses one sprite document; on failure returns false with the error naming `file` and the place.
    static bool Parse(const std::string& text, const std::string& file, Sprite& out, DataError& error);

  private:
    SpriteLibrary();

    std::string directory_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;  // null: tried and failed
};

}  // namespace qv
