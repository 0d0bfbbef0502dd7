/*
 * Runs the real game under an automatic player and reports how far it got. Parse turns the
 * arguments into options, or into an exit status when the program should leave at once.
 * RunPlayCommand then starts a HomeGame, builds a PlayPilot on its engine and alternates the two,
 * pilot first and frame second, until the pilot is done, the game quits or the game time runs out.
 * The pilot's report is copied out, given a reason if it lacks one, and printed as JSON or as a
 * summary; the exit status comes from whether the goal was reached.
 */
#include "play_command.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/reflection.h"
#include "game/core/gameplay_manager.h"
#include "game/pilot/play_pilot.h"
#include "scenarios/home_game.h"
#include "shared_options.h"
#include "terminal_log.h"

namespace qv {
namespace {

struct PlayOptions : SharedOptions {
    bool autopilot = false;
    // The parser refuses --maps 0, so 0 can only mean that the option was not given.
    int maps = 0;  // 0: the whole game
    bool json = false;
    double maxMinutes = 240.0;  // of game time
    uint64_t seed = 0x91a7ULL;
    bool straight = false;  // no whims: straight on through every screen
    std::string deadEndShot;
};

// Returns the status for bad options, so a caller can print the message and leave in one
// statement. The int also converts to the optional that Parse returns.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvane play: %s\n", message.c_str());
    return 2;
}

// The whole text must be a decimal number from lo to hi, both included. out is written even when
// the answer is false, so callers read into a scratch variable and copy it to the option only on
// success.
bool ParseWhole(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

// An empty result means "carry on with o"; a value is the exit status to leave with, 0 after
// --help and 2 after a bad option.
std::optional<int> Parse(int argc, char** argv, PlayOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i onto the option's value, or gives null when the option was the last argument.
        // Each caller has to test for null before using the text.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        std::string error;
        const SharedRead shared = ReadSharedOption(
            argc, argv, i, HEADLESS_OPTION | SIZE_OPTION | DATA_OPTION | PROFILE_OPTION, o, error);
        if (shared == SharedRead::Refused) return Fail(error);
        if (shared == SharedRead::Read) continue;
        if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--maps") {
            const char* v = value();
            if (!v || !ParseWhole(v, 1, GameplayManager::MAX_MAP, n))
                return Fail("--maps needs a number of maps from 1 to " +
                            std::to_string(GameplayManager::MAX_MAP));
            o.maps = static_cast<int>(n);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--max-minutes") {
            const char* v = value();
            char* end = nullptr;
            // end stays null when there is no value, so the test below must check v before it
            // reads *end. The isfinite test is needed because strtod accepts "inf" and "nan", and
            // a NaN would pass both range comparisons.
            const double m = v ? std::strtod(v, &end) : 0.0;
            if (!v || end == v || *end != '\0' || !std::isfinite(m) || m <= 0.0 || m > 1e6)
                return Fail("--max-minutes needs a number of minutes above 0");
            o.maxMinutes = m;
        } else if (a == "--seed") {
            const char* v = value();
            // The lower bound of 0 matters for the cast below: a negative number would turn into a
            // huge unsigned seed instead of being refused.
            if (!v || !ParseWhole(v, 0, (1LL << 62), n)) return Fail("--seed needs a whole number");
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--straight") {
            o.straight = true;
        } else if (a == "--dead-end-shot") {
            const char* v = value();
            if (!v || !*v) return Fail("--dead-end-shot needs a file name");
            o.deadEndShot = v;
        } else if (a == "--help" || a == "-h") {
            std::puts(PlayCommandHelp());
            return 0;
        } else {
            return Fail("unknown option '" + a + "' (see quorvane --help)");
        }
    }
    // Checked after the loop so that --autopilot may stand anywhere among the options, and so that
    // "play --help" works without it.
    if (!o.autopilot)
        return Fail("play needs --autopilot (to play yourself, start quorvane without a command)");
    return std::nullopt;
}

// perUnit is the number of steps in one unit: Round(1.23456, 1000) rounds 1234.56 to 1235 and
// gives 1.235, which is to the millisecond for seconds.
double Round(double value, double perUnit) {
    return std::round(value * perUnit) / perUnit;
}

Json ReportJson(const PlayReport& r, double wallSeconds) {
    Json screens = Json::object();
    for (const auto& [name, count] : r.screens) screens[name] = count;
    Json j = {
        {"goal_reached", r.goalReached},
        {"maps_finished", r.mapsFinished},
        {"finishes", r.finishes},
        {"highest_map", r.highestMap},
        {"coins", r.coins},
        {"skins_owned", r.skinsOwned},
        {"skins_bought", r.skinsBought},
        {"skins_chosen", r.skinsChosen},
        {"rides_on_chosen_skin", r.ridesOnChosenSkin},
        {"rescue_videos", r.rescueVideos},
        {"revives", r.revives},
        {"crashes", r.crashes},
        {"replays", r.replays},
        {"restarts", r.restarts},
        {"pauses", r.pauses},
        {"clicks", r.clicks},
        {"video_buttons", r.videoButtons},
        {"reels", r.reels},
        {"reels_closed", r.reelsClosed},
        {"wheel_spins", r.wheelSpins},
        {"gift_boxes_opened", r.giftBoxesOpened},
        {"gift_videos", r.giftVideos},
        {"replays_watched", r.replaysWatched},
        {"key_presses", r.keyPresses},
        {"screens", std::move(screens)},
        {"dead_ends", r.deadEnds},
        {"sim_seconds", Round(r.simSeconds, 1000)},
        {"wall_seconds", Round(wallSeconds, 1000)},
    };
    // The key is present only when there is a reason to give, so a reader of the JSON must treat
    // "failure" as optional.
    if (!r.failure.empty()) j["failure"] = r.failure;
    return j;
}

// Prints the same report as ReportJson in words. A new counter in PlayReport has to be added to
// both by hand.
void PrintSummary(const PlayReport& r, double wallSeconds) {
    std::printf("%s: %d map%s finished (%d finishes), highest map %d, %d coins, %d skin%s owned\n",
                r.goalReached ? "goal reached" : "goal not reached", r.mapsFinished,
                r.mapsFinished == 1 ? "" : "s", r.finishes, r.highestMap, r.coins, r.skinsOwned,
                r.skinsOwned == 1 ? "" : "s");
    std::printf("%d crash%s, %d revive%s, %d replay%s (%d restarted stuck), %d pause%s, %d dead end%s\n",
                r.crashes, r.crashes == 1 ? "" : "es", r.revives, r.revives == 1 ? "" : "s", r.replays,
                r.replays == 1 ? "" : "s", r.restarts, r.pauses, r.pauses == 1 ? "" : "s", r.deadEnds,
                r.deadEnds == 1 ? "" : "s");
    std::printf("buttons pressed: %d by mouse, %d by keyboard; %d coin skin%s bought\n", r.clicks,
                r.keyPresses, r.skinsBought, r.skinsBought == 1 ? "" : "s");
    std::printf("%d owned skin%s chosen to ride (%d ridden), %d rescue skin video%s asked for\n",
                r.skinsChosen, r.skinsChosen == 1 ? "" : "s", r.ridesOnChosenSkin, r.rescueVideos,
                r.rescueVideos == 1 ? "" : "s");
    std::printf("%d video button%s pressed, %d reel%s shown (%d closed early)\n", r.videoButtons,
                r.videoButtons == 1 ? "" : "s", r.reels, r.reels == 1 ? "" : "s", r.reelsClosed);
    std::printf("%d lucky-wheel spin%s, %d gift box%s opened, %d gift video%s asked for\n", r.wheelSpins,
                r.wheelSpins == 1 ? "" : "s", r.giftBoxesOpened, r.giftBoxesOpened == 1 ? "" : "es",
                r.giftVideos, r.giftVideos == 1 ? "" : "s");
    std::printf("%d recorded ride%s watched\n", r.replaysWatched, r.replaysWatched == 1 ? "" : "s");
    std::printf("screens:");
    for (const auto& [name, count] : r.screens) std::printf(" %s %d", name.c_str(), count);
    std::printf("\n%.1f s played in %.1f s\n", r.simSeconds, wallSeconds);
    if (!r.failure.empty()) std::printf("stopped: %s\n", r.failure.c_str());
}

}  // namespace

const char* PlayCommandHelp() {
    return "  play --autopilot [--maps N] [--json] [--profile DIR] [--max-minutes M] [--seed S]\n"
           "       [--straight] [--headless] [--size WxH] [--data DIR] [--dead-end-shot FILE]\n"
           "                      play the whole game through its screens, clicking their buttons as a\n"
           "                      player would, for N maps (default: until the last map is finished and\n"
           "                      \"Coming Soon!\" shows); in a window at normal speed when there is a\n"
           "                      display, else headless as fast as it can; a temporary profile unless\n"
           "                      --profile is given; stops after M minutes of game time (default 240);\n"
           "                      a dead end (20 s with nothing moving on) fails the run and saves a\n"
           "                      screenshot (default: beside the log); --straight plays straight on\n"
           "                      (no pauses, replays, detours or risks); exit status 0 only when the\n"
           "                      goal was reached";
}

int RunPlayCommand(int argc, char** argv) {
    PlayOptions options;
    if (auto status = Parse(argc, argv, options)) return *status;

    ShowTerminalWarnings();

    using Clock = std::chrono::steady_clock;
    // Taken before the game is built, so the wall time includes starting it. A steady clock is not
    // moved when the system's time is changed.
    const auto wallStart = Clock::now();
    HomeGameOptions gameOptions;
    gameOptions.profileDir = options.profile;
    gameOptions.dataRoot = options.data;
    // Without a display the game falls back to running headless instead of failing, even though
    // --headless was not given.
    gameOptions.window = !options.headless && HasDisplay();
    gameOptions.width = options.width;
    gameOptions.height = options.height;
    HomeGame game(gameOptions);
    std::string error;
    if (!game.Start(error)) {
        std::fprintf(stderr, "quorvane play: the game did not start: %s\n", error.c_str());
        return 1;
    }

    PlayPilotOptions pilotOptions;
    pilotOptions.maps = options.maps;
    pilotOptions.seed = options.seed;
    // Without --straight the pilot keeps the default that PlayPilotOptions sets for whims.
    if (options.straight) pilotOptions.whims = 0.0f;
    PlayReport report;
    {
        // The pilot works on the game's engine, so it lives in a block inside the game's lifetime.
        // The report is declared outside the block because it is printed after the pilot is gone.
        PlayPilot pilot(game.engine(), pilotOptions);
        // The option is in minutes and the engine's clock in seconds: the default of 240 gives
        // 14400.
        const double limit = options.maxMinutes * 60.0;
        // The conditions are tested between frames, so the last frame may carry the game time
        // slightly past the limit.
        while (!pilot.done() && !game.engine().quitRequested() && game.engine().time().unscaledTime < limit) {
            pilot.BeforeFrame();
            game.Frame();
        }
        report = pilot.report();
        // A reason the pilot recorded itself is kept. Only a run that fell short without one gets
        // a reason here, and a closed window is named before lack of time. DescribeScreen needs
        // the pilot, so this has to happen inside the block.
        if (report.failure.empty() && !report.goalReached) {
            report.failure = game.engine().quitRequested()
                                 ? "the window was closed"
                                 : "out of time after " + std::to_string(options.maxMinutes) +
                                       " minutes of game time; " + pilot.DescribeScreen();
        }
        if (report.deadEnds > 0) {
            std::string shot = options.deadEndShot;
            // With no name given, the picture goes into the log file's folder as
            // play-dead-end.png. A later dead end uses the same path.
            if (shot.empty())
                shot = (std::filesystem::path(Log::DefaultFilePath()).parent_path() / "play-dead-end.png")
                           .string();
            std::string shotError;
            if (game.Screenshot(shot, shotError))
                report.failure += "; screenshot " + shot;
            else
                report.failure += "; no screenshot: " + shotError;
        }
    }
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    // The reason goes to the log in either output mode, in addition to appearing in the JSON or
    // the summary.
    if (!report.failure.empty()) Log::Error("quorvane play: " + report.failure);
    if (options.json)
        std::puts(ReportJson(report, wallSeconds).dump().c_str());
    else
        PrintSummary(report, wallSeconds);
    return report.goalReached ? 0 : 1;
}

}  // namespace qv
