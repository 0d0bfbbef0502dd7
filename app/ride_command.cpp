#include "ride_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/reflection.h"
#include "scenarios/input_script.h"
#include "scenarios/map_ride.h"

namespace qv {
namespace {

struct RideOptions {
    int map = 0;
    std::string inputs;
    bool autopilot = false;
    bool json = false;
    double maxSeconds = 300.0;
    std::string profile;
    std::string record;
    std::string data;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvane ride: %s\n", message.c_str());
    return 2;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

// Parses the options; on a problem returns the exit status to leave with.
std::optional<int> Parse(int argc, char** argv, RideOptions& o) {
    bool mapGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--map") {
            const char* v = value();
            double n = 0;
            if (!v || !ParseNumber(v, n) || n != std::floor(n))
                return Fail("--map needs a map number, such as --map 1");
            o.map = static_cast<int>(n);
            mapGiven = true;
        } else if (a == "--inputs") {
            const char* v = value();
            if (!v) return Fail("--inputs needs a file of inputs");
            o.inputs = v;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--max-seconds") {
            const char* v = value();
            if (!v || !ParseNumber(v, o.maxSeconds) || o.maxSeconds <= 0)
                return Fail("--max-seconds needs a number of seconds above 0");
        } else if (a == "--profile") {
            const char* v = value();
            if (!v) return Fail("--profile needs a directory");
            o.profile = v;
        } else if (a == "--data") {
            const char* v = value();
            if (!v) return Fail("--data needs the game's data directory");
            o.data = v;
        } else if (a == "--record") {
            const char* v = value();
            if (!v) return Fail("--record needs a file to write the inputs to");
            o.record = v;
        } else if (a == "--help" || a == "-h") {
            std::puts(RideCommandHelp());
            return 0;
        } else {
            return Fail("unknown option '" + a + "' (see quorvane --help)");
        }
    }
    if (!mapGiven) return Fail("which map? --map N is missing");
    if (o.autopilot == !o.inputs.empty()) return Fail("give either --inputs FILE or --autopilot");
    return std::nullopt;
}

double Round(double value, double perUnit) {
    return std::round(value * perUnit) / perUnit;
}

}  // namespace

const char* RideCommandHelp() {
    return "  ride --map N (--inputs FILE | --autopilot) [--json] [--max-seconds S] [--profile DIR]\n"
           "       [--record FILE] [--data DIR]\n"
           "                      ride map N headless from an inputs file (lines such as '0.0 gas press')\n"
           "                      or with the autopilot, and print what happened; the ride ends at the\n"
           "                      finish, at a crash or after S seconds (default 300); --record writes the\n"
           "                      inputs the ride used; a temporary profile unless --profile is given;\n"
           "                      --data rides the maps of another data directory (map tools)";
}

int RunRideCommand(int argc, char** argv) {
    RideOptions options;
    if (auto status = Parse(argc, argv, options)) return *status;

    InputScript script;
    if (!options.inputs.empty()) {
        std::string error;
        auto loaded = InputScript::LoadFile(options.inputs, &error);
        if (!loaded) return Fail(error);
        script = std::move(*loaded);
    }

    // The log file as always; only warnings and errors reach the terminal, so --json output stays clean.
    Log::OpenFile(Log::DefaultFilePath());
    Log::SetStderr(false);
    Log::AddSink([](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    MapRideOptions rideOptions;
    rideOptions.map = options.map;
    rideOptions.profileDir = options.profile;
    rideOptions.dataRoot = options.data;
    rideOptions.maxSeconds = options.maxSeconds;
    MapRide ride(rideOptions);
    std::string error;
    if (!ride.Start(error)) {
        const bool unknownMap = error.rfind("there is no map", 0) == 0;
        std::fprintf(stderr, "quorvane ride: %s\n", error.c_str());
        return unknownMap ? 2 : 1;
    }
    const MapRideResult r =
        ride.Ride(script, options.autopilot ? MapRide::AutopilotPilot() : MapRide::Pilot{});

    if (!options.record.empty()) {
        std::ofstream out(options.record);
        out << r.inputs.ToText("map " + std::to_string(r.map) + (options.autopilot ? ", autopilot" : "") +
                               (r.finished ? ", finished" : ", not finished"));
        if (!out) std::fprintf(stderr, "quorvane ride: cannot write %s\n", options.record.c_str());
    }

    if (options.json) {
        Json j = {
            {"map", r.map},
            {"finished", r.finished},
            {"time", Round(r.time, 1000)},
            {"stars", r.stars},
            {"flips", r.flips},
            {"flip_landings", r.flipLandings},
            {"crashes", r.crashes},
            {"checkpoints", r.checkpoints},
            {"distance", Round(r.distance, 100)},
            {"sim_seconds", Round(r.simSeconds, 1000)},
            {"wall_seconds", Round(r.wallSeconds, 1000)},
        };
        std::puts(j.dump().c_str());
    } else {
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

}  // namespace qv
