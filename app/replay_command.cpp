/*
 * Plays a recorded ride back inside a normally started game. The arguments are read and the
 * recording loaded before the game starts, so a bad file is refused without opening a window. The
 * map the game began with is then cleared away, and the ReplayDirector found in the home scene is
 * given the ride to show. Frames run until the replay ends or the game quits, with at most one
 * screenshot taken on the way or at the end.
 */
#include "replay_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/core/gameplay_manager.h"
#include "game/replay/replay_director.h"
#include "game/replay/ride_recording.h"
#include "scenarios/home_game.h"
#include "shared_options.h"
#include "terminal_log.h"

namespace qv {
namespace {

struct ReplayOptions : SharedOptions {
    std::string file;
    std::string screenshot;
    double at = -1.0;  // seconds into the replay; negative: its end
};

// Every failure of this command goes through here, from a bad option to a screenshot that could
// not be written, so they all exit with 2.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvane replay: %s\n", message.c_str());
    return 2;
}

}  // namespace

const char* ReplayCommandHelp() {
    return "  replay FILE [--screenshot PNG] [--at SECONDS] [--headless] [--size WxH] [--data DIR]\n"
           "                      play a recorded ride (a best run from a profile's ghosts/, or\n"
           "                      replays/last.qvride) on its map; --screenshot writes the frame at --at\n"
           "                      seconds into it (default: its end); exit status 2 for a file that cannot\n"
           "                      be played";
}

int RunReplayCommand(int argc, char** argv) {
    ReplayOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        std::string error;
        const SharedRead shared =
            ReadSharedOption(argc, argv, i, HEADLESS_OPTION | SIZE_OPTION | DATA_OPTION, o, error);
        if (shared == SharedRead::Refused) return Fail(error);
        if (shared == SharedRead::Read) continue;
        if (a == "--screenshot") {
            const char* v = value();
            if (!v || !*v) return Fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--at") {
            const char* v = value();
            char* end = nullptr;
            // -1 stands in when the value is missing, but the test below refuses that case, so a
            // negative at after parsing means that --at was not given.
            o.at = v ? std::strtod(v, &end) : -1.0;
            if (!v || end == v || *end != '\0' || !std::isfinite(o.at) || o.at < 0.0)
                return Fail("--at needs a number of seconds, 0 or more");
        } else if (a == "--help" || a == "-h") {
            std::puts(ReplayCommandHelp());
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            // Anything that begins with a dash is taken for an option, so a recording with such a
            // name has to be given with a path in front, as in ./-ride.
            return Fail("unknown option '" + a + "' (see quorvane --help)");
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return Fail("one file at a time ('" + a + "' is a second)");
        }
    }
    if (o.file.empty()) return Fail("replay needs the file of a recorded ride");

    RideRecording ride;
    std::string error;
    if (!RideRecording::Load(o.file, ride, error)) return Fail(error);

    ShowTerminalWarnings();
    HomeGameOptions gameOptions;
    gameOptions.dataRoot = o.data;
    gameOptions.window = !o.headless && HasDisplay();
    gameOptions.width = o.width;
    gameOptions.height = o.height;
    HomeGame game(gameOptions);
    if (!game.Start(error)) return Fail("the game did not start: " + error);
    // This has to be set before the frames run, as the picture is asked for only after its frame.
    if (!o.screenshot.empty()) game.KeepFrames();  // the frame at --at, not one drawn after it
    // A fresh profile lands in map 1's ride: the replay takes the stage instead.
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->DestroyMap();
    game.Frame();
    ReplayDirector* director = ReplayDirector::In(game.home());
    if (!director) return Fail("the game has no replay screen");
    // The director can refuse the ride when its map cannot be built; the message then names both
    // the file and the map.
    if (!director->Watch(ride, nullptr))
        return Fail(o.file + ": its map " + std::to_string(ride.map) + " cannot be built");

    bool shot = false;
    while (director->watching() && !director->done() && !game.engine().quitRequested()) {
        game.Frame();
        // The clock moves a frame at a time, so the first frame at or past the wanted moment is
        // taken: in steps of 0.025 s, --at 1.01 is met at 1.025. The clock stays past that point
        // afterwards, and shot keeps later frames from overwriting the picture.
        if (!o.screenshot.empty() && !shot && o.at >= 0.0 && director->clock() >= o.at) {
            shot = true;
            if (!game.Screenshot(o.screenshot, error)) return Fail(error);
        }
    }
    // Covers a run without --at as well as one whose moment never came, such as --at 90 on a
    // replay of 40 seconds: the last frame is written instead.
    if (!o.screenshot.empty() && !shot && !game.Screenshot(o.screenshot, error)) return Fail(error);
    // These figures come from the recording, not from the playback, so they are the same when the
    // window was closed halfway.
    if (ride.finished())
        std::printf("replayed map %d: %.2f s of ride, finished in %.2f s\n", ride.map, ride.duration(),
                    ride.finishTime);
    else
        std::printf("replayed map %d: %.2f s of ride, not finished\n", ride.map, ride.duration());
    return 0;
}

}  // namespace qv
