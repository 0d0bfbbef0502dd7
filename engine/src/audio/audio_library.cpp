/*
 * Collects the clips that can be played by name, from the synthesized set and from a directory of
 * WAV files. Both sources end in the two-argument Add, where a later clip replaces an earlier one
 * of the same name, so the order of the calls decides which sound a name gives.
 */
#include "engine/audio/audio_library.h"

#include <algorithm>
#include <filesystem>

#include "audio/clip_cache.h"
#include "engine/log.h"
#include "standard_sounds.h"

namespace qv {

void AudioLibrary::Add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    // The name is copied first: the order in which arguments are evaluated is not fixed, so clip
    // could already be moved from when name() is called on it.
    std::string name = clip->name();
    Add(name, std::move(clip));
}

void AudioLibrary::Add(const std::string& name, std::shared_ptr<AudioClip> clip) {
    if (!clip || name.empty()) return;
    clips_[name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioLibrary::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

void AudioLibrary::AddSynthesizedClips(const std::string& cacheDirectory) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    const std::string path =
        cacheDirectory.empty() ? std::string() : ClipCache::FilePath(cacheDirectory, StandardSounds::VERSION);
    // The path depends on StandardSounds::VERSION. Without a cache directory the sounds are made
    // each time and nothing is saved or warned about.
    if (path.empty() || !ClipCache::Load(path, clips)) {
        clips = StandardSounds::Make();
        if (!path.empty() && !ClipCache::Save(path, clips))
            Log::Warning("AudioLibrary: cannot keep the synthesized sounds in " + path +
                         "; they are made again at every start");
        else if (!path.empty())
            ClipCache::Load(path, clips);  // played from the file, as at the next start (if it reads back)
    }
    for (auto& clip : clips) Add(std::move(clip));
}

int AudioLibrary::LoadDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return 0;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(directory, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (entry.is_regular_file(ec) && ext == ".wav") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same order, and the same winner of a clash, every run
    int loaded = 0;
    for (auto& path : files) {
        std::string error;
        auto clip = AudioClip::LoadWav(path.string(), error);
        // A file that cannot be read is logged and skipped; the rest still load.
        if (!clip) {
            Log::Error("AudioLibrary: " + error);
            continue;
        }
        // The name is the file name without its extension: step.WAV and step.wav both give "step".
        // The later in sorted order stays, yet both are counted in the result.
        Add(path.stem().string(), std::move(clip));
        ++loaded;
    }
    return loaded;
}

}  // namespace qv
