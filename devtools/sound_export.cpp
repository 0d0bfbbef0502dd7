// sound_export DIR: writes every synthesized clip of the game as DIR/<name>.wav, to listen to them or look at
// them in an editor without starting the game.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/wav_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_export DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    qv::AudioLibrary library;
    library.AddSynthesizedClips();
    int failed = 0;
    for (const std::string& name : library.Names()) {
        auto clip = library.Find(name);
        std::string error;
        const std::string path = (dir / (name + ".wav")).string();
        if (!qv::WriteWav(path, clip->sampleRate(), clip->channels(), clip->Levels(), error)) {
            std::fprintf(stderr, "sound_export: %s\n", error.c_str());
            ++failed;
            continue;
        }
        std::printf("%-14s %6.2f s  %d Hz  %s  peak %.2f\n", name.c_str(), clip->length(), clip->sampleRate(),
                    clip->channels() == 2 ? "stereo" : "mono  ", clip->Peak());
    }
    return failed ? 1 : 0;
}
