#include "engine/render/sprite_library.h"

#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace qv {

SpriteLibrary& SpriteLibrary::Global() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::SetDirectory(std::string directory) {
    directory_ = std::move(directory);
    // Names that found no file are looked up again in the new directory.
    for (auto it = sprites_.begin(); it != sprites_.end();)
        it = it->second ? std::next(it) : sprites_.erase(it);
}

void SpriteLibrary::Add(Sprite sprite) {
    std::string name = sprite.name;
    sprites_[name] = std::make_unique<Sprite>(std::move(sprite));
}

bool SpriteLibrary::Parse(const std::string& text, const std::string& file, Sprite& out, DataError& error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = {file, "", "not valid JSON"};
        return false;
    }
    if (!j.is_object()) {
        error = {file, "", "expected an object with \"version\" and \"shapes\""};
        return false;
    }
    if (!j.contains("version")) {
        error = {file, "", "missing \"version\""};
        return false;
    }
    if (j["version"].is_number_integer() && j["version"].get<int>() > Sprite::VERSION) {
        error = {file, "/version",
                 "version " + std::to_string(j["version"].get<int>()) + " is newer than this build reads (" +
                     std::to_string(Sprite::VERSION) + ")"};
        return false;
    }
    ReadContext ctx(file);
    ctx.strictKeys = true;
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
    std::string path = directory_ + "/" + name + ".json";
    std::ifstream in(path);
    std::unique_ptr<Sprite> sprite;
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
