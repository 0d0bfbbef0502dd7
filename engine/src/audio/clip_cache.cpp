#include "audio/clip_cache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

// The second layout: 16-bit samples, as the clips hold them.
constexpr char MAGIC[8] = {'Q', 'V', 'C', 'L', 'I', 'P', 'S', '2'};
constexpr uint32_t MAX_CLIPS = 1024;
constexpr uint64_t MAX_SAMPLES = uint64_t{1} << 28;

template <class T>
bool Read(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

template <class T>
void Write(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string ClipCache::DefaultDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/quorvane";
    return {};
}

std::string ClipCache::FilePath(const std::string& directory, int version) {
    // The layout is in the name too, so a build that wrote the older layout does not overwrite this file
    // (and this one not that) each time one of them starts.
    return directory + "/sounds-v" + std::to_string(version) + "-pcm16.bin";
}

bool ClipCache::Load(const std::string& path, std::vector<std::shared_ptr<AudioClip>>& clips) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char magic[sizeof MAGIC];
    uint32_t count = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0 || !Read(in, count) ||
        count > MAX_CLIPS)
        return false;
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, rate = 0, channels = 0;
        uint64_t samples = 0;
        if (!Read(in, nameLength) || nameLength == 0 || nameLength > 256) return false;
        std::string name(nameLength, '\0');
        if (!in.read(name.data(), nameLength) || !Read(in, rate) || !Read(in, channels) || !Read(in, samples))
            return false;
        if (rate == 0 || rate > 384000 || (channels != 1 && channels != 2) || samples == 0 ||
            samples > MAX_SAMPLES || samples % channels != 0)
            return false;
        std::vector<int16_t> data(samples);
        if (!in.read(reinterpret_cast<char*>(data.data()),
                     static_cast<std::streamsize>(samples * sizeof(int16_t))))
            return false;
        loaded.push_back(std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate),
                                                     static_cast<int>(channels), std::move(data)));
    }
    // Nothing may follow: a longer file is not one this code wrote.
    if (in.peek() != std::char_traits<char>::eof()) return false;
    clips = std::move(loaded);
    return true;
}

bool ClipCache::Save(const std::string& path, const std::vector<std::shared_ptr<AudioClip>>& clips) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(MAGIC, sizeof MAGIC);
        Write(out, static_cast<uint32_t>(clips.size()));
        for (const auto& clip : clips) {
            Write(out, static_cast<uint32_t>(clip->name().size()));
            out.write(clip->name().data(), static_cast<std::streamsize>(clip->name().size()));
            Write(out, static_cast<uint32_t>(clip->sampleRate()));
            Write(out, static_cast<uint32_t>(clip->channels()));
            Write(out, static_cast<uint64_t>(clip->pcm().size()));
            out.write(reinterpret_cast<const char*>(clip->pcm().data()),
                      static_cast<std::streamsize>(clip->pcm().size() * sizeof(int16_t)));
        }
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

}  // namespace qv
