/*
 * Rides maps without a display, from a file of inputs or with the autopilot, and prints the
 * results. Parse checks the options one by one and then as a combination, and leaves either a
 * single map or a run of maps to ride. RunRideCommand passes a single map to RideOne, together
 * with its input script, and a run of maps to RideSeveral, which builds a new MapRide for each map
 * and adds up totals. Both get their settings from RideOptionsFor and their JSON from ResultJson.
 * The exit status differs: a single ride that crashes still exits with 0, while a run of maps
 * needs every map finished.
 */
#include "ride_command.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "game/core/gameplay_manager.h"
#include "scenarios/input_script.h"
#include "scenarios/map_ride.h"
#include "shared_options.h"
#include "terminal_log.h"

namespace qv {
namespace {

// A ride is always headless: of the shared options it takes the profile and the data.
struct RideOptions : SharedOptions {
    // 0 is only a placeholder: Parse refuses a command line that gives none of --map, --maps and
    // --all.
    int map = 0;
    // For --map N Parse sets this equal to map once the checks have passed.
    int lastMap = 0;
    bool several = false;  // --maps A-B or --all: maps `map` to `lastMap` with the autopilot
    std::string inputs;
    bool autopilot = false;
    bool flips = false;  // the autopilot back-flips the long flights
    bool json = false;
    double maxSeconds = 300.0;
    std::string record;
    std::string recordAudio;
};

// Eleven and a half days of riding: more than any test needs, and a count of frames that stays exact.
constexpr double MAX_RIDE_SECONDS = 1e6;

int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvane ride: %s\n", message.c_str());
    return 2;
}

// Accepts what strtod accepts, such as "1e3", apart from infinities and NaN. out is written even
// on failure, and the range is left to the caller.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

// TooLarge is kept apart from NotANumber so that --map with a twenty-digit number is answered with
// "there is no map", not with a complaint that it is no number.
enum class Whole { Number, TooLarge, NotANumber };

// Decimal digits with an optional minus and nothing else: "1e1", "0x10", " 5" and "5x" are not numbers.
Whole ParseWhole(std::string_view text, long long& out) {
    // from_chars takes no leading space or plus sign and does not use errno. It leaves out
    // unchanged on failure. The end pointer has to reach the end of the text, which is what
    // refuses "5x", where it stops at the x.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc::result_out_of_range) return Whole::TooLarge;
    if (ec != std::errc() || end != text.data() + text.size()) return Whole::NotANumber;
    return Whole::Number;
}

// "A-B" or "A", within the game's maps.
bool ParseMapRange(const std::string& text, int& first, int& last) {
    // With no dash, find gives npos and substr(0, npos) is the whole text, so "7" becomes 7 to 7.
    // "6-20" splits into 6 and 20. "-5" has an empty first part and "6-" an empty second one, and
    // neither is a number.
    const size_t dash = text.find('-');
    long long a = 0, b = 0;
    if (ParseWhole(std::string_view(text).substr(0, dash), a) != Whole::Number) return false;
    b = a;
    if (dash != std::string::npos && ParseWhole(std::string_view(text).substr(dash + 1), b) != Whole::Number)
        return false;
    // This also refuses a range that runs backwards, such as "20-6", and "3--1", whose second part
    // reads as -1. first and last are written only after this test, so a refused range leaves them
    // alone.
    if (a < 1 || b < a || b > GameplayManager::MAX_MAP) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// Parses the options; on a problem returns the exit status to leave with.
std::optional<int> Parse(int argc, char** argv, RideOptions& o) {
    // The two flags record which kind of option was seen, since o.map is set by both kinds and
    // could not tell them apart afterwards. They allow the conflict to be found whatever the order
    // of the options.
    bool mapGiven = false;
    bool severalGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        std::string error;
        const SharedRead shared = ReadSharedOption(argc, argv, i, DATA_OPTION | PROFILE_OPTION, o, error);
        if (shared == SharedRead::Refused) return Fail(error);
        if (shared == SharedRead::Read) continue;
        if (a == "--map") {
            const char* v = value();
            long long n = 0;
            const Whole read = v ? ParseWhole(v, n) : Whole::NotANumber;
            if (read == Whole::NotANumber) return Fail("--map needs a map number, such as --map 1");
            // TooLarge needs its own test because n is still 0 then and would pass the comparisons
            // with int. Only the fit into an int is checked here: --map 0 or --map -3 goes
            // through, and whether the map exists is left to MapRide::Start.
            if (read == Whole::TooLarge || n < std::numeric_limits<int>::min() ||
                n > std::numeric_limits<int>::max())
                return Fail(std::string("there is no map ") + v);
            o.map = static_cast<int>(n);
            mapGiven = true;
        } else if (a == "--maps") {
            const char* v = value();
            if (!v || !ParseMapRange(v, o.map, o.lastMap))
                return Fail("--maps needs a run of maps from 1 to " +
                            std::to_string(GameplayManager::MAX_MAP) + ", such as --maps 6-20");
            severalGiven = true;
        } else if (a == "--all") {
            // The same as --maps 1-MAX_MAP. If both are given, the later one on the command line
            // decides the range.
            o.map = 1;
            o.lastMap = GameplayManager::MAX_MAP;
            severalGiven = true;
        } else if (a == "--inputs") {
            const char* v = value();
            if (!v) return Fail("--inputs needs a file of inputs");
            o.inputs = v;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--flips") {
            o.flips = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--max-seconds") {
            const char* v = value();
            // ParseNumber has to come before the comparisons, as it fills in maxSeconds. A refused
            // value may be left in the option, but the command ends here.
            if (!v || !ParseNumber(v, o.maxSeconds) || o.maxSeconds <= 0 || o.maxSeconds > MAX_RIDE_SECONDS)
                return Fail("--max-seconds needs a number of seconds above 0 (at most a million)");
        } else if (a == "--record") {
            const char* v = value();
            if (!v) return Fail("--record needs a file to write the inputs to");
            o.record = v;
        } else if (a == "--record-audio") {
            const char* v = value();
            if (!v) return Fail("--record-audio needs a WAV file to write the ride's sound to");
            o.recordAudio = v;
        } else if (a == "--help" || a == "-h") {
            std::puts(RideCommandHelp());
            return 0;
        } else {
            return Fail("unknown option '" + a + "' (see quorvane --help)");
        }
    }
    // The combinations are judged only after all the arguments are read, so the options can come
    // in any order.
    if (mapGiven && severalGiven) return Fail("give one of --map N, --maps A-B and --all");
    if (!mapGiven && !severalGiven) return Fail("which map? --map N is missing (or --maps A-B, --all)");
    o.several = severalGiven;
    if (severalGiven) {
        // One inputs file rides one map; a run of maps is for the autopilot.
        if (!o.autopilot || !o.inputs.empty()) return Fail("--maps and --all ride with --autopilot only");
        if (!o.record.empty()) return Fail("--record writes the inputs of one map: use --map N");
        if (!o.recordAudio.empty()) return Fail("--record-audio writes the sound of one map: use --map N");
        return std::nullopt;
    }
    // True when both sides are equal, which means both --inputs and --autopilot were given, or
    // neither was. Exactly one of them must be.
    if (o.autopilot == !o.inputs.empty()) return Fail("give either --inputs FILE or --autopilot");
    if (o.flips && !o.autopilot) return Fail("--flips is for the autopilot");
    // Completes the pair, so that map to lastMap is a valid range for a single ride too.
    o.lastMap = o.map;
    return std::nullopt;
}

// Rounds to 1/perUnit: Round(12.34567, 100) rounds 1234.567 to 1235 and gives 12.35.
double Round(double value, double perUnit) {
    return std::round(value * perUnit) / perUnit;
}

// The wall time is a parameter because the two callers measure it differently: RideOne passes the
// ride's own figure, RideSeveral one that includes starting the map.
Json ResultJson(const MapRideResult& r, double wallSeconds) {
    return {
        {"map", r.map},
        {"finished", r.finished},
        {"time", Round(r.time, 1000)},
        {"stars", r.stars},
        {"flips", r.flips},
        {"flip_landings", r.flipLandings},
        {"longest_flight", r.longestFlight},
        {"crashes", r.crashes},
        {"checkpoints", r.checkpoints},
        {"distance", Round(r.distance, 100)},
        {"sim_seconds", Round(r.simSeconds, 1000)},
        {"wall_seconds", Round(wallSeconds, 1000)},
    };
}

// The map is passed separately because RideSeveral calls this for each map of its range, while
// options.map stays at the first.
MapRideOptions RideOptionsFor(const RideOptions& options, int map) {
    MapRideOptions rideOptions;
    rideOptions.map = map;
    rideOptions.profileDir = options.profile;
    rideOptions.dataRoot = options.data;
    rideOptions.maxSeconds = options.maxSeconds;
    // Recording has to be asked for before the ride starts; the file itself is written by RideOne
    // afterwards. For a run of maps this is false, as Parse refuses --record-audio there.
    rideOptions.recordAudio = !options.recordAudio.empty();
    return rideOptions;
}

// Returns 0 once the ride has taken place, whether it was finished, crashed or ran out of time;
// the outcome is in the output only. A map that does not exist gives 2, like a bad option, and
// another failure to start gives 1.
int RideOne(const RideOptions& options, const InputScript& script) {
    MapRide ride(RideOptionsFor(options, options.map));
    std::string error;
    if (!ride.Start(error)) {
        // rfind with position 0 tests whether the message starts with these words. The exit status
        // therefore depends on the wording of the error from MapRide::Start, and the two have to
        // be changed together.
        const bool unknownMap = error.rfind("there is no map", 0) == 0;
        std::fprintf(stderr, "quorvane ride: %s\n", error.c_str());
        return unknownMap ? 2 : 1;
    }
    // The script and the pilot are both always passed, but just one has content: Parse lets
    // through either an inputs file, with an empty Pilot, or the autopilot, with an empty script.
    const MapRideResult r =
        ride.Ride(script, options.autopilot ? MapRide::AutopilotPilot(options.flips) : MapRide::Pilot{});

    if (!options.record.empty()) {
        std::ofstream out(options.record);
        // The argument describes the ride in one line, such as "map 3, autopilot, finished".
        out << r.inputs.ToText("map " + std::to_string(r.map) + (options.autopilot ? ", autopilot" : "") +
                               (r.finished ? ", finished" : ", not finished"));
        if (!out) std::fprintf(stderr, "quorvane ride: cannot write %s\n", options.record.c_str());
    }
    if (!options.recordAudio.empty()) {
        std::string error;
        AudioSystem* audio = AudioSystem::Of(ride.engine());
        if (!audio || !audio->SaveRecording(options.recordAudio, error))
            std::fprintf(stderr, "quorvane ride: no sound recording: %s\n", error.c_str());
    }

    if (options.json) {
        std::puts(ResultJson(r, r.wallSeconds).dump().c_str());
    } else {
        // A finish is tested first, so a ride that has crashes counted but reached the end is
        // still called finished.
        const char* outcome = r.finished ? "finished" : r.crashes > 0 ? "crashed" : "out of time";
        std::printf(
            "map %d: %s, ride timer %.2f s, %d star%s, %d flip%s, %d crash%s, %d checkpoint%s, %.1f m\n"
            "%.2f s simulated in %.2f s\n",
            r.map, outcome, r.time, r.stars, r.stars == 1 ? "" : "s", r.flips, r.flips == 1 ? "" : "s",
            r.crashes, r.crashes == 1 ? "" : "es", r.checkpoints, r.checkpoints == 1 ? "" : "s", r.distance,
            r.simSeconds, r.wallSeconds);
    }
    return 0;
}

// Maps options.map to options.lastMap with the autopilot, one fresh game each, the table growing as they are
// ridden. A map that does not start counts as not finished. Exit status 1 unless every map was finished.
int RideSeveral(const RideOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    struct Row {
        MapRideResult result;
        double wallSeconds = 0.0;  // starting the map and riding it
        std::string error;         // why it did not start
    };
    std::vector<Row> rows;
    if (!options.json) {
        std::printf("%4s  %-8s  %8s  %5s  %5s  %7s  %11s  %7s  %7s\n", "map", "finished", "time", "stars",
                    "flips", "crashes", "checkpoints", "sim s", "wall s");
        // Without the flush, a table sent to a pipe or a file would sit in the buffer and not grow
        // as the maps are ridden.
        std::fflush(stdout);
    }
    for (int map = options.map; map <= options.lastMap; ++map) {
        const auto mapStart = Clock::now();
        Row row;
        {
            // The ride lives in this inner block, so its game is gone before the clock is read
            // below and before the next map's game is built. The wall time of a row therefore
            // includes taking the game down.
            MapRide ride(RideOptionsFor(options, map));
            if (ride.Start(row.error))
                row.result = ride.Ride({}, MapRide::AutopilotPilot(options.flips));
            else
                std::fprintf(stderr, "quorvane ride: %s\n", row.error.c_str());
        }
        // A map that did not start has a default result, so its number is set here; the table, the
        // JSON and the slowest map all read it from the result.
        row.result.map = map;
        row.wallSeconds = std::chrono::duration<double>(Clock::now() - mapStart).count();
        if (!options.json) {
            const MapRideResult& r = row.result;
            if (row.error.empty())
                std::printf("%4d  %-8s  %8.3f  %5d  %5d  %7d  %11d  %7.2f  %7.2f\n", r.map,
                            r.finished ? "yes" : "no", r.time, r.stars, r.flips, r.crashes, r.checkpoints,
                            r.simSeconds, row.wallSeconds);
            else
                std::printf("%4d  %-8s  did not start\n", r.map, "no");
            std::fflush(stdout);
        }
        rows.push_back(std::move(row));
    }

    int finished = 0;
    double simSeconds = 0.0, rideTime = 0.0;
    // Points into rows, which is why it is filled only now that the vector no longer grows;
    // push_back could have moved the elements.
    const Row* slowest = nullptr;
    for (const Row& row : rows) {
        finished += row.result.finished ? 1 : 0;
        simSeconds += row.result.simSeconds;
        rideTime += row.result.time;
        // The strict comparison keeps the earlier map when two took equally long.
        if (!slowest || row.wallSeconds > slowest->wallSeconds) slowest = &row;
    }
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int count = static_cast<int>(rows.size());

    if (options.json) {
        Json maps = Json::array();
        for (const Row& row : rows) {
            Json j = ResultJson(row.result, row.wallSeconds);
            // Only a map that did not start has this key; its other values are those of a default
            // result, and it still counts in "count".
            if (!row.error.empty()) j["error"] = row.error;
            maps.push_back(std::move(j));
        }
        Json out = {
            {"maps", std::move(maps)},
            {"finished", finished},
            {"count", count},
            {"ride_time", Round(rideTime, 1000)},
            {"sim_seconds", Round(simSeconds, 1000)},
            {"wall_seconds", Round(wallSeconds, 1000)},
            {"slowest_map", slowest ? slowest->result.map : 0},
            {"slowest_wall_seconds", slowest ? Round(slowest->wallSeconds, 1000) : 0.0},
        };
        std::puts(out.dump().c_str());
    } else {
        std::printf(
            "%d of %d maps finished; %.1f s simulated (ride timers %.1f s) in %.1f s; slowest map %d "
            "(%.2f s)\n",
            finished, count, simSeconds, rideTime, wallSeconds, slowest ? slowest->result.map : 0,
            slowest ? slowest->wallSeconds : 0.0);
    }
    // Maps that did not start are in count but not in finished, so 14 finished out of 15 gives 1,
    // whatever stopped the last one.
    return finished == count ? 0 : 1;
}

}  // namespace

const char* RideCommandHelp() {
    return "  ride --map N (--inputs FILE | --autopilot [--flips]) [--json] [--max-seconds S]\n"
           "       [--profile DIR] [--record FILE] [--record-audio FILE.wav] [--data DIR]\n"
           "                      ride map N headless from an inputs file (lines such as '0.0 gas press')\n"
           "                      or with the autopilot, and print what happened; the ride ends at the\n"
           "                      finish, at a crash or after S seconds (default 300); --record writes the\n"
           "                      inputs the ride used, --record-audio its sound (made without a sound\n"
           "                      card); a temporary profile unless --profile is given;\n"
           "                      --data rides the maps of another data directory (map tools); --flips has\n"
           "                      the autopilot back-flip every flight long enough for a flip to count\n"
           "  ride (--all | --maps A-B) --autopilot [--flips] [--json] [--max-seconds S] [--profile DIR]\n"
           "       [--data DIR]\n"
           "                      ride every map (or maps A to B) in turn with the autopilot and print a\n"
           "                      table and totals; exit status 1 if any map was not finished";
}

int RunRideCommand(int argc, char** argv) {
    RideOptions options;
    // An engaged optional ends the command here, and that includes the 0 that follows --help.
    if (auto status = Parse(argc, argv, options)) return *status;

    if (options.several) {
        ShowTerminalWarnings();
        return RideSeveral(options);
    }

    // Stays empty for the autopilot, which makes its own inputs.
    InputScript script;
    if (!options.inputs.empty()) {
        std::string error;
        auto loaded = InputScript::LoadFile(options.inputs, &error);
        // An inputs file that cannot be loaded is treated as a bad option and exits with 2, before
        // any game is built.
        if (!loaded) return Fail(error);
        script = std::move(*loaded);
    }
    ShowTerminalWarnings();
    return RideOne(options, script);
}

}  // namespace qv
