// quorvane: options, the engine, the Home scene and the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_components.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    std::string profile;
};

void PrintHelp() {
    std::puts(
        "quorvane - a side-view motorbike stunt game\n"
        "\n"
        "usage: quorvane [options]\n"
        "  --headless          run without a display\n"
        "  --frames N          stop after N frames\n"
        "  --seconds S         stop after S seconds of game time\n"
        "  --profile DIR       where the saved state lives (default $XDG_DATA_HOME/quorvane)\n"
        "  --version           print the version\n"
        "  --help              this text");
}

bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorvane: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            exitCode = 0;
            return false;
        } else if (a == "--version") {
            std::printf("quorvane %s\n", QV_VERSION);
            exitCode = 0;
            return false;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = next("a number of frames");
            if (!v) return false;
            o.frames = std::atoi(v);
        } else if (a == "--seconds") {
            const char* v = next("a number of seconds");
            if (!v) return false;
            o.seconds = std::atof(v);
        } else if (a == "--profile") {
            const char* v = next("a directory");
            if (!v) return false;
            o.profile = v;
        } else {
            std::fprintf(stderr, "quorvane: unknown option '%s' (see --help)\n", a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int exitCode = 2;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;

    qv::Log::OpenFile(qv::Log::DefaultFilePath());
    qv::RegisterEngineComponents(qv::ComponentRegistry::Global());
    qv::RegisterGameComponents(qv::ComponentRegistry::Global());

    qv::Engine engine;
    engine.CreateScene("Home", true);
    int frames = options.frames;
    if (frames < 0 && options.seconds >= 0)
        frames = static_cast<int>(options.seconds * engine.time().targetFrameRate);
    if (frames < 0) frames = 400;
    engine.RunFrames(frames);
    engine.SendApplicationQuit();
    qv::Log::Info("quorvane: ran " + std::to_string(engine.frameCount()) + " frames");
    return 0;
}
