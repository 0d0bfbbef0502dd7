/*
 * Loads sprites from data files by name and keeps them in memory. Find answers from the sprites_
 * map first; otherwise it checks the name as a resource path, reads the file and hands the text to
 * Parse. A lookup that fails is stored as a null entry, so the error is logged once and later
 * calls return null without touching the disk. Add puts sprites into the same map, where Find sees
 * them like loaded ones.
 */
#include "engine/render/sprite_library.h"

#include <fstream>
#include <sstream>

#include "engine/data/json_text.h"
#include "engine/data/resource_path.h"
#include "engine/data/resources.h"
#include "engine/log.h"

namespace qv {

SpriteLibrary::SpriteLibrary() : directory_(Resources::DefaultDataRoot() + "/sprites") {}

SpriteLibrary& SpriteLibrary::Global() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::SetDirectory(std::string directory) {
    // Sprites already in the map stay, so pointers from Find remain valid and a loaded name keeps
    // its old content.
    directory_ = std::move(directory);
    // Names that found no file are looked up again in the new directory.
    for (auto it = sprites_.begin(); it != sprites_.end();)
        it = it->second ? std::next(it) : sprites_.erase(it);
}

void SpriteLibrary::Add(Sprite sprite) {
    // The name is copied first because the next line moves the sprite away. Replacing an existing
    // name destroys the old sprite, which ends any pointer Find gave out for it.
    std::string name = sprite.name;
    sprites_[name] = std::make_unique<Sprite>(std::move(sprite));
}

bool SpriteLibrary::Parse(const std::string& text, const std::string& file, Sprite& out, DataError& error) {
    std::optional<Json> parsed = ParseJsonText(text, file, error);
    if (!parsed) return false;
    Json& j = *parsed;
    if (!j.is_object()) {
        error = {file, "", "expected an object with \"version\" and \"shapes\""};
        return false;
    }
    if (!j.contains("version")) {
        error = {file, "", "missing \"version\""};
        return false;
    }
    // Only a newer integer version is refused here; an older one, or a value that is not an
    // integer, goes on to the field table.
    if (j["version"].is_number_integer() && j["version"].get<int>() > Sprite::VERSION) {
        error = {file, "/version",
                 "version " + std::to_string(j["version"].get<int>()) + " is newer than this build reads (" +
                     std::to_string(Sprite::VERSION) + ")"};
        return false;
    }
    ReadContext ctx(file);
    ctx.strictKeys = true;
    // Read into a local, so a failed read leaves out unchanged.
    Sprite sprite;
    if (!FieldTableOf<Sprite>().Read(&sprite, j, ctx)) {
        error = *ctx.error();
        return false;
    }
    out = std::move(sprite);
    return true;
}

const Sprite* SpriteLibrary::Find(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second.get();
    std::unique_ptr<Sprite> sprite;
    // A sprite name is a path below the sprite folder, checked as every resource path is.
    if (auto refused = ResourcePath::Check(ResourcePath::Normalize(name))) {
        Log::Error("Sprite \"" + name + "\" not loaded: " + *refused);
        sprites_[name] = nullptr;
        return nullptr;
    }
    std::string path = ResourcePath::FileOf(directory_, ResourcePath::Normalize(name));
    std::ifstream in(path);
    if (!in) {
        Log::Error("Sprite \"" + name + "\" not found: no file " + path);
    } else {
        std::stringstream text;
        text << in.rdbuf();
        auto loaded = std::make_unique<Sprite>();
        DataError error;
        if (Parse(text.str(), path, *loaded, error)) {
            if (loaded->name.empty()) loaded->name = name;
            sprite = std::move(loaded);
        } else {
            Log::Error("Sprite not loaded: " + error.ToString());
        }
    }
    const Sprite* raw = sprite.get();
    sprites_[name] = std::move(sprite);
    return raw;
}

}  // namespace qv
