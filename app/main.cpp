// quorvane: options, the engine, the display, the Home scene and the frame loop.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_setup.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/display.h"
#include "engine/services/notification_service.h"
#include "game/game_components.h"
#include "game/services/reward_reel.h"
#include "game/tools/cheat_panel_install.h"
#include "play_command.h"
#include "replay_command.h"
#include "ride_command.h"
#include "shared_options.h"

namespace {

// The game's one scene, a document under data/.
constexpr const char* HOME_SCENE = "Scenes/Home";
// Every renderer and widget of the engine in one picture, for looking at the engine's drawing.
constexpr const char* GALLERY_SCENE = "Scenes/Gallery";

// The limits use -1 for "not given", which leaves 0 free as a real value: --frames 0 is accepted
// and ends the frame loop before its first frame. An empty screenshot or recordAudio means that
// nothing is written after the run.
struct Options : qv::SharedOptions {
    int frames = -1;
    double seconds = -1;
    std::string screenshot;
    bool fullscreen = false;
    bool vsync = true;
    bool gallery = false;
    std::string recordAudio;
    bool cheats = false;
    bool notify = false;
};

void PrintHelp() {
    std::puts(
        "quorvane - a side-view motorbike stunt game\n"
        "\n"
        "usage: quorvane [options]\n"
        "       quorvane ride --map N (--inputs FILE | --autopilot) [options]\n"
        "       quorvane play --autopilot [options]\n"
        "       quorvane replay FILE [options]\n"
        "  --headless          run without a display (frames of exactly 1/40 s)\n"
        "  --frames N          stop after N frames\n"
        "  --seconds S         stop after S seconds of game time\n"
        "  --screenshot FILE   write the last frame as a PNG\n"
        "  --size WxH          window or image size (default 1280x720)\n"
        "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles it)\n"
        "  --no-vsync          do not wait for the display's refresh (frames are paced at 40 fps either "
        "way)\n"
        "  --gallery           show the render gallery instead of the game\n"
        "  --record-audio FILE write the game's mixed sound to a WAV file (with --headless: the sound of\n"
        "                      the run, made without a sound card; in a window: instead of playing it)\n"
        "  --cheats            open the testers' panel on the home screen (all skins, any map)\n"
        "  --profile DIR       where the saved state lives (default $XDG_DATA_HOME/quorvane)\n"
        "  --notify            post the profile's reminders that are due and quit (the reminder timers\n"
        "                      run this after the game has quit)\n"
        "  --version           print the version\n"
        "  --help              this text\n"
        "\n"
        "commands:");
    // Each command supplies its own help text, and puts ends it with a newline, so the texts
    // themselves must not end with one.
    std::puts(qv::RideCommandHelp());
    std::puts(qv::PlayCommandHelp());
    std::puts(qv::ReplayCommandHelp());
}

// Whole numbers and seconds given on the command line: the whole text must be the number.
bool ParseFrames(const char* text, int& out) {
    // strtoll leaves end at the first character it could not use: for "12x" that is the x, for
    // empty text it is the start, and both are refused. errno is cleared first because a
    // successful strtoll does not clear it. The check against int matters for a value such as
    // 3000000000, which fits a long long but not out. out is written only on success.
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < 0 || n > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(n);
    return true;
}

// strtod also accepts "nan" and "inf", and turns a number too large for a double into infinity, so
// the isfinite test covers all three without looking at errno. out keeps its old value when the
// text is refused.
bool ParseSeconds(const char* text, double& out) {
    char* end = nullptr;
    double s = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(s) || s < 0 || s > 1e6) return false;
    out = s;
    return true;
}

// Returning false means "leave now", not necessarily "bad option": --help and --version return
// false too. The caller tells them apart by exitCode, which is set to 0 for those two and
// otherwise keeps the value the caller put in it.
bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i onto it, so the loop's own ++i then steps past
        // the value. The option's text was copied into a, so the message names the option and not
        // its value. The next argument is taken as it stands, even when it begins with a dash.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorvane: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        std::string error;
        // The shared options are tried first, limited to the ones named in the mask. Refused comes
        // with the reason in error, Read means the option is dealt with, and any other result
        // falls through to the options below.
        const qv::SharedRead shared = qv::ReadSharedOption(
            argc, argv, i, qv::HEADLESS_OPTION | qv::SIZE_OPTION | qv::PROFILE_OPTION, o, error);
        if (shared == qv::SharedRead::Refused) {
            std::fprintf(stderr, "quorvane: %s\n", error.c_str());
            return false;
        }
        if (shared == qv::SharedRead::Read) continue;
        if (a == "--help" || a == "-h") {
            PrintHelp();
            exitCode = 0;
            return false;
        } else if (a == "--version") {
            std::printf("quorvane %s\n", QV_VERSION);
            exitCode = 0;
            return false;
        } else if (a == "--frames") {
            const char* v = next("a number of frames");
            if (!v) return false;
            if (!ParseFrames(v, o.frames)) {
                std::fprintf(stderr, "quorvane: --frames wants a whole number of frames, not '%s'\n", v);
                return false;
            }
        } else if (a == "--seconds") {
            const char* v = next("a number of seconds");
            if (!v) return false;
            if (!ParseSeconds(v, o.seconds)) {
                std::fprintf(stderr,
                             "quorvane: --seconds wants a number of seconds (0 to a million), not '%s'\n", v);
                return false;
            }
        } else if (a == "--screenshot") {
            const char* v = next("a file name");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--record-audio") {
            const char* v = next("a WAV file name");
            if (!v) return false;
            o.recordAudio = v;
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--notify") {
            o.notify = true;
        } else {
            std::fprintf(stderr, "quorvane: unknown option '%s' (see --help)\n", a.c_str());
            return false;
        }
    }
    return true;
}

// Used for both moments at which a window can fail: when the platform is installed, and after the
// loop when the display reports a failure. It returns the exit status so that main can return the
// call directly.
int CannotOpenAWindow(const std::string& why) {
    std::fprintf(stderr, "quorvane: cannot open a window: %s\n", why.c_str());
    std::fprintf(stderr,
                 "  Without a display, run with --headless (add --screenshot FILE to see a frame).\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A command is recognised only as the first argument. Passing argc - 1 and argv + 1 makes the
    // command word the callee's argv[0], so its option loop can start at index 1 just as
    // ParseOptions does.
    if (argc > 1 && std::string(argv[1]) == "ride") return qv::RunRideCommand(argc - 1, argv + 1);
    if (argc > 1 && std::string(argv[1]) == "play") return qv::RunPlayCommand(argc - 1, argv + 1);
    if (argc > 1 && std::string(argv[1]) == "replay") return qv::RunReplayCommand(argc - 1, argv + 1);

    Options options;
    // 2 is the status for bad options; ParseOptions replaces it only when it has printed the help
    // or the version.
    int exitCode = 2;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
    // Posting reminders needs just the log and the profile folder, so this path leaves before any
    // engine, window or scene is made.
    if (options.notify) {
        qv::Log::OpenFile(qv::Log::DefaultFilePath());
        qv::PostDueReminders(options.profile.empty() ? qv::PreferenceStore::DefaultProfileDir()
                                                     : options.profile);
        return 0;
    }

    qv::Log::OpenFile(qv::Log::DefaultFilePath());
    qv::RegisterEngineComponents(qv::ComponentRegistry::Global());
    qv::RegisterGameComponents(qv::ComponentRegistry::Global());

    qv::Engine engine;
    qv::PlatformOptions platform;
    platform.display.headless = options.headless;
    platform.display.width = options.width;
    platform.display.height = options.height;
    platform.display.fullscreen = options.fullscreen;
    platform.display.vsync = options.vsync;
    platform.profileDir = options.profile;
    // The platform is told only that sound is to be recorded, because that has to be known before
    // the run. The file name is not used until SaveRecording after the loop.
    platform.recordAudio = !options.recordAudio.empty();
    std::string error;
    // The data folder is settled before ParseAhead, which starts reading the scene from it.
    if (!qv::UseDataFolder(qv::Resources::Of(engine).dataRoot(), error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    // The scene and its screens are read and parsed on the loading thread while the window and its renderer
    // are made, which takes the main thread most of the start.
    const char* sceneName = options.gallery ? GALLERY_SCENE : HOME_SCENE;
    qv::Resources::Of(engine).ParseAhead({sceneName});
    if (!qv::InstallPlatform(engine, platform, error)) {
        if (options.headless) {
            std::fprintf(stderr, "quorvane: cannot draw headless: %s\n", error.c_str());
            return 1;
        }
        return CannotOpenAWindow(error);
    }
    qv::InstallRewardedVideo(engine);
    qv::Display& display = *engine.GetSystem<qv::Display>();
    // The screenshot is written after the loop has ended, so keeping frames has to be switched on
    // before the first one is drawn.
    if (!options.screenshot.empty()) display.SetKeepFrames(true);

    // What the start saves (the count of starts) is committed once the first frame is on the screen: a
    // commit waits for the disk, and the player should not wait for it to see the game.
    std::optional<qv::PreferenceStore::SaveTogether> startSaves;
    // It is declared after engine, so on the early returns below it is destroyed while the engine
    // still exists.
    startSaves.emplace(engine.GetSystem<qv::PreferenceStore>());
    qv::Scene& home = engine.CreateScene("Home", true);
    if (!qv::Resources::Of(engine).LoadSceneDocument(home, sceneName, nullptr)) {
        // The loader has logged what is wrong and where; the game cannot run without its scene.
        std::fprintf(stderr, "quorvane: the %s scene did not load (see the log)\n", sceneName);
        return 1;
    }
    // The panel belongs to the Home scene, so --cheats has no effect together with --gallery.
    if (options.cheats && !options.gallery && !qv::InstallCheatPanel(home)) {
        std::fprintf(stderr, "quorvane: the testers' panel did not install (see the log)\n");
        return 1;
    }

    // Headless runs are finite and repeatable; the window runs until it is closed unless told otherwise.
    long frames = options.frames;
    // A headless time limit becomes a count of frames: at a target of 40 frames a second,
    // --seconds 2.5 gives 100, and a fraction of a frame is dropped. If --frames was given it wins
    // here, and --seconds is not looked at.
    if (frames < 0 && options.seconds >= 0 && options.headless)
        frames = static_cast<long>(options.seconds * engine.time().targetFrameRate);
    // With neither limit given, a headless run would have nothing to end it; 400 frames at 1/40 s
    // each are 10 seconds of game time.
    if (frames < 0 && options.headless) frames = 400;
    while (!engine.quitRequested()) {
        // The limits are tested before a frame is run, so a limit of 0 runs none. In a window both
        // limits apply, and whichever is reached first ends the loop.
        if (frames >= 0 && engine.frameCount() >= static_cast<uint64_t>(frames)) break;
        if (!options.headless && options.seconds >= 0 && engine.time().time >= options.seconds) break;
        engine.Frame(display.WaitForNextFrame(engine));
        // Only the first pass does anything: it ends the grouped save after the first frame. Later
        // passes find the optional already empty.
        startSaves.reset();
    }
    // Covers a loop that ended without running a frame, so that the start's saves are still
    // committed before the quit is sent.
    startSaves.reset();
    engine.SendApplicationQuit();
    // The window opens with its first frame, which is when its video system is known not to start.
    if (!display.failure().empty()) return CannotOpenAWindow(display.failure());

    if (!options.screenshot.empty()) {
        if (!display.SaveScreenshot(options.screenshot, error)) {
            std::fprintf(stderr, "quorvane: no screenshot: %s\n", error.c_str());
            return 1;
        }
        qv::Log::Info("quorvane: wrote " + options.screenshot);
    }
    if (!options.recordAudio.empty()) {
        // A missing audio system counts as a failed recording. As with the screenshot, the run
        // then exits with 1 although the game itself ran to its end.
        auto* audio = qv::AudioSystem::Of(engine);
        if (!audio || !audio->SaveRecording(options.recordAudio, error)) {
            std::fprintf(stderr, "quorvane: no sound recording: %s\n", error.c_str());
            return 1;
        }
        qv::Log::Info("quorvane: wrote " + options.recordAudio);
    }
    qv::Log::Info("quorvane: ran " + std::to_string(engine.frameCount()) + " frames");
    return 0;
}
